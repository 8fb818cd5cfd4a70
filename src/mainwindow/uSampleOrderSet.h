#pragma once

#include "data/uSampleStore.h"

#include <QString>

struct TSettings;

// The sample data a new user is shown: three customers, four categories, five products, two
// orders and a quotation with six items and seven memos. The orders are sold and authorised
// by SellerName and priced in Currency. Its numbers, order codes and names are what the
// removal recognises the rows by.
TSampleSet SampleOrderSet(const QString& SellerName, const QString& Currency);

// The keys of the sample rows as the settings remember them ([DemoEntry]), and back.
TSampleKeys RememberedSampleKeys(const TSettings& Settings);
void RememberSampleKeys(TSettings& Settings, const TSampleKeys& Keys);
