#pragma once

#include <QString>

class ScriptedAnswerer;

// Answers the product manager's window by adding, through its add dialog, the product "Nut"
// (order code "N-1") with Price typed as price 1, as the user types it.
void AnswerAddingANutPricedAt(ScriptedAnswerer& Answerer, const QString& Price);
