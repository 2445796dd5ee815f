/*
 * Puts the real message box and help window behind the two service interfaces, so that callers
 * reach them through their slots. A message request's style number is taken apart into icon,
 * button set and default button, and the button clicked is turned back into a result code.
 */
#include "platform/widgets/ScreenServices.h"

#include "platform/MessageText.h"
#include "platform/Services.h"
#include "platform/widgets/HelpViewer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

class RealMessageBox final : public IMessageBox {
public:
    int show(const MessageBoxRequest& r) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setTextFormat(Qt::PlainText);
        box.setText(MessageTextWithLineBreaks(r.text));
        box.setWindowModality(Qt::ApplicationModal);
        // The icon is one value within these bits, not a flag of its own, so it is masked out and
        // compared whole; the button set below is read the same way.
        switch (r.style & 0x70) {
        case MsgStyle::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgStyle::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgStyle::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgStyle::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        if (!r.details.isEmpty())
            box.setDetailedText(r.details);
        if ((r.style & 0x7) == MsgStyle::YesNoCancel) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            QPushButton* no = box.addButton(QMessageBox::No);
            QPushButton* cancel = box.addButton(QMessageBox::Cancel);
            // The third button is tested first, so it wins if both flags are set; with neither,
            // Yes is the default.
            box.setDefaultButton((r.style & MsgStyle::DefaultButton3)   ? cancel
                                 : (r.style & MsgStyle::DefaultButton2) ? no
                                                                        : yes);
            box.setEscapeButton(cancel);
            box.exec();
            return box.clickedButton() == yes  ? MsgResult::Yes
                   : box.clickedButton() == no ? MsgResult::No
                                               : MsgResult::Cancel;
        }
        if ((r.style & 0x7) == MsgStyle::YesNo) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            QPushButton* no = box.addButton(QMessageBox::No);
            box.setDefaultButton((r.style & MsgStyle::DefaultButton2) ? no : yes);
            // Esc or closing the window answers No here, as there is no Cancel to give.
            box.setEscapeButton(no);
            box.exec();
            return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
        }
        // Any other button set gets a lone OK button, and the answer is Ok however the box is
        // closed.
        box.addButton(QMessageBox::Ok);
        box.exec();
        return MsgResult::Ok;
    }
    void beep() override { QApplication::beep(); }
};

class RealHelpViewer final : public IHelpViewer {
public:
    void showTopic(const QString& helpFile, int topic) override {
        HelpViewer::open(helpFile, topic);
    }
};

} // namespace

void InstallScreenServices() {
    // Static, because the slots are given their addresses, which must stay valid after this
    // returns.
    static RealMessageBox messages;
    static RealHelpViewer help;
    ServiceSlot<IMessageBox>::install(&messages);
    ServiceSlot<IHelpViewer>::install(&help);
}

} // namespace platform
