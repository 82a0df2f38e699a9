#pragma once
// Counts the warnings of one logging category while it lives, for tests that a damaged input is
// reported once.

#include <QtGlobal>

#include <cstring>

namespace brikko::testing {

class CategoryWarnings {
public:
    explicit CategoryWarnings(const char* category) {
        category_ = category;
        count_ = 0;
        previous_ = qInstallMessageHandler(&CategoryWarnings::handler);
    }
    ~CategoryWarnings() { qInstallMessageHandler(previous_); }
    CategoryWarnings(const CategoryWarnings&) = delete;
    CategoryWarnings& operator=(const CategoryWarnings&) = delete;
    int count() const { return count_; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString&) {
        if (type == QtWarningMsg && context.category &&
            std::strcmp(context.category, category_) == 0)
            ++count_;
    }
    static inline const char* category_ = "";
    static inline int count_ = 0;
    QtMessageHandler previous_ = nullptr;
};

} // namespace brikko::testing
