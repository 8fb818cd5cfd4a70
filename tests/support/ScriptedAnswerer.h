#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

class QDialog;

// Answers the modal windows a test opens, in order, and records what each showed.
// A window with no answer left fails the test and is closed with 2 (cancelled).
class ScriptedAnswerer {
public:
    ScriptedAnswerer();
    ~ScriptedAnswerer();
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    // The next window closes with this result.
    void Answer(int result);
    // The next window runs its own modal loop (it must close itself, e.g. by a timer).
    void LetRun();
    // The next window is answered by Respond, which may fill it in or inspect it first.
    void AnswerWith(std::function<int(QDialog&)> Respond);

    // The texts of the windows shown so far (their message text, else their title).
    const QStringList& Shown() const { return shown_; }
    int Unanswered() const { return static_cast<int>(answers_.size()); }

private:
    std::optional<int> Respond(QDialog& dialog);

    std::deque<std::function<std::optional<int>(QDialog&)>> answers_;
    QStringList shown_;
};
