#include "platform/qt/cp1252_validator.h"

#include "platform/cp1252.h"

#include <QLineEdit>

namespace brikko {

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    // A lone surrogate comes out as U+FFFD, which has no byte either.
    for (const char32_t cp : input.toUcs4())
        if (!cp1252Byte(cp)) return Invalid;
    return Acceptable;
}

void acceptOnlyCp1252(QLineEdit* edit) {
    edit->setValidator(new Cp1252Validator(edit));
}

} // namespace brikko
