#pragma once
// Name edits whose text goes into the game's Windows-1252 files take only characters those
// files can store, so that nothing typed is silently changed into '?' when it is written.

#include <QValidator>

class QLineEdit;

namespace brikko {

class Cp1252Validator final : public QValidator {
public:
    explicit Cp1252Validator(QObject* parent = nullptr) : QValidator(parent) {}
    // Invalid as soon as one character has no Windows-1252 byte: the edit refuses the key or
    // the paste that would bring it in.
    State validate(QString& input, int& pos) const override;
};

// Gives `edit` a Cp1252Validator of its own.
void acceptOnlyCp1252(QLineEdit* edit);

} // namespace brikko
