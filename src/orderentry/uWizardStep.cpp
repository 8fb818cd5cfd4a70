/*
 * Builds the common frame of a wizard step. The constructor lays out banner, page and button row;
 * a derived step then fills the page and appends its buttons. A result button ends the dialog
 * through done(), so the number it was made with becomes the dialog's result. reject() ends it the
 * same way, while a window close event is swallowed.
 */
#include "uWizardStep.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "WindowRules.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

TWizardStepForm::TWizardStepForm(QWidget* Owner, const char* Name, const QString& Caption)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , imgLogo(new QLabel(this))
    , lblFormCaption(new QLabel(this))
    , Page(new QWidget(this))
    , btnHelp(new QPushButton(QStringLiteral("&Help"), this))
    , ButtonRow_(new QWidget(this))
{
    setObjectName(Name);
    setWindowTitle(Caption);
    PaintFormWhite(this);

    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    lblFormCaption->setObjectName("lblFormCaption");
    QFont headingFont = lblFormCaption->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    lblFormCaption->setFont(headingFont);
    Page->setObjectName("Page");
    btnHelp->setObjectName("btnHelp");
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a field could
    // then open the help.
    btnHelp->setAutoDefault(false);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });

    auto* banner = new QHBoxLayout;
    banner->addWidget(lblFormCaption, 1);
    banner->addWidget(imgLogo);
    // AddButton reaches this layout through ButtonRow_->layout(), so it must stand before a step
    // adds buttons.
    auto* buttons = new QHBoxLayout(ButtonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(banner);
    layout->addWidget(Page, 1);
    layout->addWidget(ButtonRow_);
    resize(WizardStepSize);
}

void TWizardStepForm::SetModes(const TWizardModes& Modes)
{
    EditMode = Modes.EditMode;
    CopyMode = Modes.CopyMode;
    QuotationMode = Modes.QuotationMode;
    ConvertMode = Modes.ConvertMode;
}

void TWizardStepForm::reject()
{
    // QDialog's own reject() would end with 0, which is none of the mrStep results.
    done(mrStepClosed);
}

void TWizardStepForm::closeEvent(QCloseEvent* Event)
{
    // One click must not drop the order in progress, and the steps ask no question of their
    // own.
    Event->ignore();
}

QPushButton* TWizardStepForm::AddButton(const char* Name, const QString& Caption)
{
    auto* button = new QPushButton(Caption, ButtonRow_);
    button->setObjectName(Name);
    button->setAutoDefault(false);
    ButtonRow_->layout()->addWidget(button);
    return button;
}

QPushButton* TWizardStepForm::AddResultButton(const char* Name, const QString& Caption, int Result)
{
    QPushButton* button = AddButton(Name, Caption);
    // Result is captured by value, as the click comes after this call has returned.
    connect(button, &QPushButton::clicked, this, [this, Result] { done(Result); });
    return button;
}

QPushButton* TWizardStepForm::AddBackButton(const char* Name)
{
    QPushButton* button = AddResultButton(Name, TranslateText("<< Back"), mrStepBack);
    WindowRules::SetEscapeButton(*this, *button);
    return button;
}

void TWizardStepForm::SetCaptions(const QString& Heading, const QString& Caption)
{
    // Both texts are translated here, so callers pass them untranslated; the constructor shows its
    // Caption as given.
    lblFormCaption->setText(TranslateText(Heading));
    setWindowTitle(TranslateText(Caption));
}

QLabel* WrappedLabel(const char* Text, QWidget* Parent)
{
    auto* label = new QLabel(TranslateText(QString::fromUtf8(Text)), Parent);
    label->setWordWrap(true);
    return label;
}

TDropDownButton::TDropDownButton(const char* Name, int ListWidth, QWidget* Parent)
    : QComboBox(Parent)
{
    setObjectName(Name);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(1);
    // One character as minimum keeps the items' length out of the size hint, and the height sets
    // the width: a hint 24 pixels high gives a button 28 wide.
    setFixedWidth(sizeHint().height() + 4);
    // The list needs its own minimum, or it would open about as narrow as the button.
    view()->setMinimumWidth(ListWidth);
}

void TDropDownButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style gets no text or icon, and the label, a separate CE_ComboBoxLabel step, is not
    // drawn at all.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
}
