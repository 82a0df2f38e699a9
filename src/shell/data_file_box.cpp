/*
 * Reports a bad data file in a parentless error box, setting shown_ before the box opens, not
 * after.
 */
#include "shell/data_file_box.h"

#include "platform/qt/message_box.h"

namespace brikko {

void DataFileBox::dataFileError() {
    shown_ = true;
    showMessage(nullptr, QString::fromUtf8(kDataFileErrorText.data(), kDataFileErrorText.size()),
                QString::fromUtf8(kDataFileErrorCaption.data(), kDataFileErrorCaption.size()),
                MessageIcon::Error);
}

} // namespace brikko
