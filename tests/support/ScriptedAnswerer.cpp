/*
 * Puts itself in ModalHost's place for an answer while it lives, and serves queued answers first
 * in, first out. Each way of queuing stores a function of the same shape; nullopt from it means no
 * result was given.
 */
#include "ScriptedAnswerer.h"

#include "ModalHost.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QVariant>

ScriptedAnswerer::ScriptedAnswerer()
{
    ModalHost::SetAnswerer([this](QDialog& dialog) { return Respond(dialog); });
}

// Takes the answerer back out, as the installed function points to this object.
ScriptedAnswerer::~ScriptedAnswerer()
{
    ModalHost::SetAnswerer({});
}

void ScriptedAnswerer::Answer(int result)
{
    answers_.emplace_back([result](QDialog&) { return result; });
}

void ScriptedAnswerer::LetRun()
{
    answers_.emplace_back([](QDialog&) { return std::nullopt; });
}

void ScriptedAnswerer::AnswerWith(std::function<int(QDialog&)> Respond)
{
    answers_.emplace_back([respond = std::move(Respond)](QDialog& dialog) -> std::optional<int> {
        return respond(dialog);
    });
}

std::optional<int> ScriptedAnswerer::Respond(QDialog& dialog)
{
    const QVariant message = dialog.property(ModalHost::MessageTextProperty);
    const QString text = message.isValid() ? message.toString() : dialog.windowTitle();
    shown_.append(text);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << text.toStdString();
        return 2;
    }
    // The answer leaves the queue before it runs: it may open another window, which comes back
    // into Respond and must find the next answer.
    const auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(dialog);
}
