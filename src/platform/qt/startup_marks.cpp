/*
 * Writes each start-up step as a debug message, dropped unless logging rules enable it.
 */
#include "platform/qt/startup_marks.h"

namespace brikko {

Q_LOGGING_CATEGORY(lcStartup, "brikko.startup", QtWarningMsg)

void startupMark(const char* name) {
    qCDebug(lcStartup, "step %s", name);
}

} // namespace brikko
