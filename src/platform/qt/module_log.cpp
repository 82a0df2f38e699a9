/*
 * Sends module reports to Qt's logging: a report's topic picks the category, and that category's
 * rules decide whether the text comes out.
 */
#include "platform/qt/module_log.h"

namespace brikko {

Q_LOGGING_CATEGORY(lcSound, "brikko.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSynth, "brikko.synth", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPads, "brikko.pads", QtWarningMsg)

namespace {

const QLoggingCategory& category(ModuleLog::Topic topic) {
    switch (topic) {
    case ModuleLog::Topic::Sound:
        return lcSound();
    case ModuleLog::Topic::Synth:
        return lcSynth();
    case ModuleLog::Topic::Pads:
        return lcPads();
    }
    return lcSound();
}

// Qt's logging is safe from any thread.
class QtModuleLog final : public ModuleLog {
public:
    // An exception leaving a noexcept method would end the program, so one thrown while logging is
    // dropped with its message. The "%s" keeps percent signs in the text from being read as format
    // codes.
    void failed(Topic topic, const std::string& reason) noexcept override {
        try {
            qCWarning(category(topic), "%s", reason.c_str());
        } catch (...) {
        }
    }
    void detail(Topic topic, const std::string& text) noexcept override {
        try {
            qCDebug(category(topic), "%s", text.c_str());
        } catch (...) {
        }
    }
};

} // namespace

ModuleLog& programModuleLog() {
    static QtModuleLog log;
    return log;
}

} // namespace brikko
