user_pref("mail.identity.id1.fullName", "Ann Smith");
user_pref("mail.identity.id1.smtpServer", "smtp1");
user_pref("mail.identity.id1.useremail", "ann@example.com");
user_pref("mail.smtpserver.smtp1.hostname", "mail.example.com");
user_pref("mail.smtpserver.smtp1.port", 587);
user_pref("mail.smtpservers", "smtp1");
