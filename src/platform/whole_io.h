#pragma once
// Reads and writes that go on until the whole count has moved: a call cut short by a signal or
// by a pipe's or a file's own pace is repeated. Errors are left in errno, so that each caller
// reports them its own way.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace brikko {

// Reads `count` bytes, or fewer at the end of the file; -1 on an error.
ssize_t readWhole(int fd, void* data, std::size_t count);
// The same at `offset`, leaving the file's position alone.
ssize_t readWholeAt(int fd, void* data, std::size_t count, std::uint64_t offset);
// Writes all `count` bytes; false on an error (errno says which).
bool writeWhole(int fd, const void* data, std::size_t count);

} // namespace brikko
