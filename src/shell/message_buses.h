#pragma once
// The message buses that libraries under the program connect to while it starts: the session
// bus (Qt's accessibility bridge, SDL's audio start), the system bus (SDL) and the
// accessibility bus (Qt). A bus whose socket accepts connections but whose daemon never
// answers holds each of them for the bus library's 25-second reply timeout, before any window
// appears. So before any library starts, the program asks each bus it finds for a first answer;
// one that gives none in time is replaced, for this process only, by an address that fails at
// once. A bus that answers, fails at once by itself, or is reached some other way is left alone.

#include <chrono>
#include <string>
#include <vector>

namespace brikko {

// Where a bus that did not answer is sent instead: a path that cannot be a socket.
inline constexpr char kSilentBusAddress[] = "unix:path=/dev/null/silent-bus";

// Asks the buses named in DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS and
// AT_SPI_BUS_ADDRESS (or found where the bus library looks when the first two are not set), all
// at once, and points the variable of each that stays silent for `patience` at
// kSilentBusAddress. Returns the names of the variables it changed. Call it before any thread
// starts: it changes the environment.
std::vector<std::string>
bypassSilentBuses(std::chrono::milliseconds patience = std::chrono::milliseconds(1000));

} // namespace brikko
