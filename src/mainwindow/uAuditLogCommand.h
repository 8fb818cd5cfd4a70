#pragma once

// Tools > "Show Audit Log...": the audit log window over the shared database, modal, freed
// after. It takes no lock: the window changes nothing.
void tbiAuditLogClick();
