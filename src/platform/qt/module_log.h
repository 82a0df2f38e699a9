#pragma once
// The program's log of what its modules report: Qt's logging categories brikko.sound (the
// sound module and the audio device), brikko.synth (the synthesizer module, the synthesizer
// and the sound font) and brikko.pads (the pads module and SDL's game controllers). Failures
// are warnings, on by default and written to standard error; details are debug messages, on
// with QT_LOGGING_RULES="brikko.sound.debug=true" (or brikko.*.debug=true for all).

#include "platform/modules.h"

#include <QLoggingCategory>

namespace brikko {

Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcSynth)
Q_DECLARE_LOGGING_CATEGORY(lcPads)

// The log the program hands every module it loads.
ModuleLog& programModuleLog();

} // namespace brikko
