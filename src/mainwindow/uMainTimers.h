#pragma once

#include "ActAutomation.h"
#include "data/uCustomerStore.h"

class TfrmMainQML;

// The handler of the main window's contact-manager timer.

// The current contact of ACT!'s contact view as a new customer: the name also as the
// salutation, no account number, VAT number, discount or invoice address. A failing call
// leaves Status failed.
TActResult<TCustomerDetails> ReadActContact(TActApplication& Application);

// tmrNewOrderFromACT fired ("actorder"): the timer stops and the request is no longer
// pending, whether or not it can be served now. While a modal window is open it is dropped.
// Otherwise ACT!'s current contact starts a new order (RunOrderWizard), found among the
// customers or added as one. ACT! not installed or without an open database is told here; a
// failing call of ACT! is thrown to the application's error handler.
void tmrNewOrderFromACTTimer(TfrmMainQML& Window);
