#pragma once

#include <array>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
struct TSettings;

inline constexpr int TutorialPageCount = 7;

// The title and the text of tutorial page Page (1 to 7), translated; the text's line breaks
// are CR LF.
QString TutorialPageTitle(int Page);
QString TutorialPageText(int Page);

// "Tutorial": seven pages, each with its title, text and picture, paged with "Back" and
// "Next". Its check box is stored in Settings.ShowTutorial however the window closes.
class TfrmTutorial : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTutorial(TSettings& Settings, QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblTitle;
    QLabel* lblTutorial1;
    // Page n's picture is imgTutorial[n - 1]; only the page's own is visible.
    std::array<QLabel*, TutorialPageCount> imgTutorial{};
    QLabel* lblPageNo;
    QCheckBox* chkShowTutorial;
    QPushButton* btnHelp;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnExit;

    int CurrentPage = 1;

    // Shows page Page (1 to 7); "Back" is off on the first, "Next" on the last.
    void ShowPage(int Page);
    void btnNextClick();
    void btnBackClick();
    void btnExitClick();
    void done(int Result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TSettings& Settings_;
};
