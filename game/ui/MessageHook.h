#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the game program goes through ShowMessage, so that tests can answer
// the boxes without a running dialog: with a handler set, the handler's answer is returned
// and no box is shown.
namespace MessageHook {

using Handler = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)>;

// Installs `handler`; an empty handler restores the real message boxes.
void SetHandler(Handler handler);

// Shows a modal message box (or asks the handler) and returns the button chosen. The first
// of `buttons` is the default button.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace MessageHook
