#pragma once

#include <functional>
#include <optional>

class QDialog;

// Every modal window of the program is shown through ExecModal, so that tests can
// answer it instead of running a real modal loop.
namespace ModalHost {

// The dynamic property holding the text a modal window shows to the user; the answerer
// reads it to know which message it answers.
inline constexpr char MessageTextProperty[] = "messageText";

// Returns the result the dialog is to close with, or nothing to run the real modal loop.
using Answerer = std::function<std::optional<int>(QDialog& dialog)>;

void SetAnswerer(Answerer answerer);
bool HasAnswerer();

// Shows the dialog modally and returns its result.
int ExecModal(QDialog& dialog);

} // namespace ModalHost
