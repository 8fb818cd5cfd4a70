#pragma once

#include <functional>
#include <QDialog>

class QLabel;

// A message window in the task-dialog manner: title, main instruction, content, a footer
// that may hold a link, an icon and a set of common buttons.
class TaskDialog : public QDialog {
    Q_OBJECT

public:
    // Numbered as the callers of the message helpers count them; 5 is a plain message,
    // which shows no icon either.
    enum class Icon : int {
        None = 0,
        Warning = 1,
        Question = 2,
        Error = 3,
        Information = 4,
        Plain = 5,
        Shield = 6,
    };
    // The buttons, a bit set, and the results they close the window with.
    enum Button : int {
        Ok = 1,
        Yes = 2,
        No = 4,
        Cancel = 8,
        Retry = 16,
        Close = 32,
        YesNo = Yes | No,
    };
    enum Result : int {
        NoneResult = 0,
        OkResult = 1,
        CancelResult = 2,
        RetryResult = 4,
        YesResult = 6,
        NoResult = 7,
        CloseResult = 8,
    };

    explicit TaskDialog(QWidget* parent = nullptr);

    void setInstruction(const QString& text);
    // The content is plain text; "\r\n" line breaks are shown as one break.
    void setContent(const QString& text);
    // The footer is rich text; a click on a link in it calls the handler with its target.
    void setFooter(const QString& html);
    void setLinkHandler(std::function<void(const QString& target)> handler);
    void setIcon(Icon icon);
    // A bit set of Button values; an empty set shows OK.
    void setButtons(int buttons);

    // Closing the window without a button gives CancelResult.
    void reject() override;

private:
    QLabel* iconLabel_;
    QLabel* instructionLabel_;
    QLabel* contentLabel_;
    QLabel* footerLabel_;
    QWidget* buttonRow_;
    std::function<void(const QString&)> linkHandler_;
};
