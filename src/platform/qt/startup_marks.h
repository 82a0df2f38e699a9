#pragma once
// Start-up milestones, for the start-up probe in bench/startup: "first paint" at info level,
// each step before it at debug level ("step NAME"). Off, a mark costs one check.
//   QT_LOGGING_RULES=brikko.startup.info=true    the first paint only
//   QT_LOGGING_RULES=brikko.startup.debug=true   every step

#include <QLoggingCategory>

namespace brikko {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Logs that the start-up has reached `name` (a short literal without spaces).
void startupMark(const char* name);

} // namespace brikko
