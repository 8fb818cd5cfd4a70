#pragma once

#include <QComboBox>
#include <QDialog>
#include <QSize>

class QKeyEvent;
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
// heading and the small logo, a page for the step's own controls and a row of buttons.
// Closing the window (the title bar, or Escape unless a step says otherwise) gives
// mrStepClosed.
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

    void reject() override;

protected:
    TWizardStepForm(QWidget* Owner, const char* Name, const QString& Caption);

    void keyPressEvent(QKeyEvent* Event) override;

    // A button of the bottom row, right of those added before (Help stands on the left).
    QPushButton* AddButton(const char* Name, const QString& Caption);
    // A button that closes the step with Result.
    QPushButton* AddResultButton(const char* Name, const QString& Caption, int Result);
    // "<< Back", closing with mrStepBack; Escape clicks it, so only the title bar's close
    // ends the wizard.
    QPushButton* AddBackButton(const char* Name);
    // The heading and the window caption together.
    void SetCaptions(const QString& Heading, const QString& Caption);

private:
    QWidget* ButtonRow_;
    QPushButton* EscapeButton_ = nullptr;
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
