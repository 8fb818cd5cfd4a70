#pragma once

#include "maintenance/uNewOptions.h"
#include "SharedFolderTest.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

// The options dialog on Alice's settings and lock routines (a computer sharing the database
// folder with Bob), filled as its first showing fills it.
class NewOptionsTest : public SharedFolderTest {
protected:
    void TearDown() override
    {
        dialog_.reset();
        SharedFolderTest::TearDown();
    }

    TSettings& Settings() { return alice->settings; }

    TfrmNewOptions& Open()
    {
        dialog_ = std::make_unique<TfrmNewOptions>(alice->settings, alice->link);
        dialog_->ToggleSampleOrders = [this] {
            ++toggles_;
        };
        dialog_->FormShow();
        return *dialog_;
    }

    template <typename Widget = QLineEdit> Widget* Control(const QString& Name) const
    {
        auto* control = dialog_->findChild<Widget*>(Name);
        EXPECT_NE(control, nullptr) << Name.toStdString();
        return control;
    }
    QLineEdit* Box(const QString& Name) const { return Control<QLineEdit>(Name); }
    QCheckBox* Check(const QString& Name) const { return Control<QCheckBox>(Name); }

    // Save, then whether the dialog closed with 1.
    bool Save()
    {
        dialog_->setResult(0);
        dialog_->btnClose->click();
        return dialog_->result() == QDialog::Accepted;
    }

    // The next file or folder dialog is answered with Path.
    void AnswerFileDialog(const QString& Name, const QString& Path)
    {
        answerer_.AnswerWith([Name, Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            EXPECT_EQ(Dialog.objectName(), Name);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
    }

    // A picture file of that size.
    QString Picture(const QString& Name, int Width, int Height)
    {
        const QString path = TempPath(Name);
        QImage picture(Width, Height, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    std::unique_ptr<TfrmNewOptions> dialog_;
    int toggles_ = 0;
};
