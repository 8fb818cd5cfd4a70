#pragma once

#include <QComboBox>
#include <QDialog>
#include <QSize>

class QCloseEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The results the order wizard's driver reads from its step forms.
inline constexpr int mrStepNext = 6;   // Next, or Finish once the order is stored
inline constexpr int mrStepBack = 7;   // Back, and the basics step's Cancel
inline constexpr int mrStepClosed = 2; // the window was closed

// The size every step form comes up at: the items step's, the largest, since its items list
// shows nine columns beside the catalogue. One size keeps the window still from step to step.
inline constexpr QSize WizardStepSize(1240, 780);

// The mode flags the driver gives a step form when it makes it, before the first showing.
struct TWizardModes {
    bool EditMode = false;      // the order was loaded from a stored one
    bool CopyMode = false;      // the order started as a copy (also a conversion)
    bool QuotationMode = false; // the order is a quotation
    bool ConvertMode = false;   // a quotation is being converted into a customer order
};

// What the four step forms of the order wizard share: the mode flags, a banner with the
// heading and the small logo, a page for the step's own controls and a row of buttons. A
// step is a tool window without border icons; Escape presses the button a step names for
// it, or nothing. A close from the window manager (Alt+F4, a close box it draws anyway) is
// refused: the order in progress leaves only by the step's own buttons.
class TWizardStepForm : public QDialog {
    Q_OBJECT

public:
    bool EditMode = false;
    bool CopyMode = false;
    bool QuotationMode = false;
    bool ConvertMode = false;

    void SetModes(const TWizardModes& Modes);

    QLabel* imgLogo;
    QLabel* lblFormCaption; // the heading in the banner
    QWidget* Page;          // the step's own controls go here
    QPushButton* btnHelp;

    // Closing the step by the program gives mrStepClosed.
    void reject() override;

protected:
    TWizardStepForm(QWidget* Owner, const char* Name, const QString& Caption);

    void closeEvent(QCloseEvent* Event) override;

    // A button of the bottom row, right of those added before (Help stands on the left).
    QPushButton* AddButton(const char* Name, const QString& Caption);
    // A button that closes the step with Result.
    QPushButton* AddResultButton(const char* Name, const QString& Caption, int Result);
    // "<< Back", closing with mrStepBack; Escape clicks it.
    QPushButton* AddBackButton(const char* Name);
    // The heading and the window caption together.
    void SetCaptions(const QString& Heading, const QString& Caption);

private:
    QWidget* ButtonRow_;
};

// A label of explanatory text, translated and wrapped.
QLabel* WrappedLabel(const char* Text, QWidget* Parent);

// A drop-down drawn as its button only: the field or label beside it shows the choice, and
// its list opens ListWidth pixels wide.
class TDropDownButton : public QComboBox {
public:
    TDropDownButton(const char* Name, int ListWidth, QWidget* Parent);

protected:
    void paintEvent(QPaintEvent* Event) override;
};
