#pragma once

#include <QString>
#include <QWidget>

// The main window's note of the account mail goes from: "Email:" in grey, then the account's
// name, shortened with dots when it is wider than the note.
class TEmailAccountLabel : public QWidget {
    Q_OBJECT

public:
    explicit TEmailAccountLabel(QWidget* Parent = nullptr);

    void SetAccountName(const QString& Name);
    QString AccountName() const { return Name_; }
    // The name as it fits the note now.
    QString ShownName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QFont NameFont() const;
    QRect NameRect() const;

    QString Name_;
};
