/*
 * Copies a contact into customer details by walking one constant table that pairs each ACT! field
 * id with the string member it fills. Another field needs only another row there, as the loop
 * knows no field by name.
 */
#include "uActContact.h"

namespace {

struct TActField {
    int FieldId;
    QString TCustomerDetails::*Member;
};

constexpr TActField ContactFields[] = {
    {25, &TCustomerDetails::CompanyName},   {26, &TCustomerDetails::FullName},
    {27, &TCustomerDetails::Address1},      {28, &TCustomerDetails::Address2},
    {29, &TCustomerDetails::Address3},      {30, &TCustomerDetails::City},
    {31, &TCustomerDetails::Region},        {32, &TCustomerDetails::PostalCode},
    {33, &TCustomerDetails::Country},       {35, &TCustomerDetails::WorkPhone},
    {36, &TCustomerDetails::FaxNumber},     {37, &TCustomerDetails::HomePhone},
    {38, &TCustomerDetails::MobilePhone},   {46, &TCustomerDetails::Title},
    {67, &TCustomerDetails::Hometown},      {78, &TCustomerDetails::FirstName},
    {79, &TCustomerDetails::LastName},      {80, &TCustomerDetails::WorkExtension},
    {89, &TCustomerDetails::SpouseName},    {94, &TCustomerDetails::WebSite},
    {200, &TCustomerDetails::EmailAddress}, {201, &TCustomerDetails::Notes},
};

} // namespace

TActStatus ReadActContactFields(const std::function<TActResult<QString>(int FieldId)>& Read,
                                TCustomerDetails& Contact)
{
    for (const TActField& field : ContactFields) {
        TActResult<QString> value = Read(field.FieldId);
        if (!value.Ok())
            return value.Status;
        // The member pointer picks the target, so id 30 fills City. Members are written as the
        // loop goes: if a later read fails, Contact keeps the values already copied, and a caller
        // must check the status before using it.
        Contact.*field.Member = std::move(value.Value);
    }
    return {};
}
