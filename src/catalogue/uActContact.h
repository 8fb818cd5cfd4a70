#pragma once

#include "ActAutomation.h"
#include "data/uCustomerStore.h"

#include <functional>

// An ACT! contact as a customer's details: ACT!'s field ids and the columns they fill, the same
// for the import and for a new order from ACT!'s current contact.

// Reads every field through Read (a field id to the contact's value) into Contact; the status
// of the first read that failed, else a success.
TActStatus ReadActContactFields(const std::function<TActResult<QString>(int FieldId)>& Read,
                                TCustomerDetails& Contact);
