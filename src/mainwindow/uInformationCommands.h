#pragma once

class QString;
class QWidget;

// The items of the Customers and Help menus that only tell the user something, and the one
// that opens the product's web site.

// "Customer List": where the customer list report is found.
void tbiCustomerListClick(QWidget* Owner);
// "Contact Support": where support is found.
void tbiSupportClick(QWidget* Owner);
// "PROGRAM_NAME Website": opens Address in the browser. Only an http(s) address is opened;
// any other, or a browser that refuses, gives a warning.
void tbiTarnwellWebsiteClick(const QString& Address, QWidget* Owner);
