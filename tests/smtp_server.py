#!/usr/bin/env python3
"""A mail server on loopback for the tests and benchmarks.

Binds 127.0.0.1 on a free port, prints "PORT <n>" as its first line, and keeps each message
it accepts in FOLDER as N.eml (the bytes received) and N.json (the envelope and a summary of
the message made with Python's email package). Ends when its standard input closes or on
SIGTERM.

Modes:
  accept          no login
  login           LOGIN with --user and --password required; other logins refused
  refuse-message  every message refused with 550 after its data
  silent          accepts connections and never greets
  starttls        STARTTLS offered with the test certificate; with --user, login required
                  (only after STARTTLS)
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import logging
import os
import signal
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

# aiosmtpd warns of its own deprecated members on every login, and of a login without TLS,
# which the login mode is for.
warnings.simplefilter("ignore")
logging.getLogger("mail.log").setLevel(logging.ERROR)

HERE = os.path.dirname(os.path.abspath(__file__))
CERTIFICATES = os.path.join(HERE, "data", "smtp")
SUMMARY_HEADERS = ("Subject", "From", "To", "Cc", "Date", "Message-ID", "MIME-Version",
                   "X-Mailer", "Disposition-Notification-To")


def layout(part):
    """The MIME tree as "multipart/mixed(text/plain,application/pdf)"."""
    if part.is_multipart():
        return "%s(%s)" % (part.get_content_type(),
                           ",".join(layout(child) for child in part.iter_parts()))
    return part.get_content_type()


def defects(part):
    """What Python's email package found wrong in the part and its own headers."""
    found = ["%s: %s" % (type(defect).__name__, defect) for defect in part.defects]
    for name, value in part.items():
        found += ["%s: %s: %s" % (name, type(defect).__name__, defect)
                  for defect in getattr(value, "defects", ())]
    return found


def part_summary(part, depth):
    summary = {
        "depth": depth,
        "content_type": part.get_content_type(),
        "charset": part.get_content_charset(),
        "transfer_encoding": part.get("Content-Transfer-Encoding"),
        "content_id": part.get("Content-ID"),
        "disposition": part.get_content_disposition(),
        "filename": part.get_filename(),
        "defects": defects(part),
    }
    if not part.is_multipart():
        payload = part.get_payload(decode=True) or b""
        summary["size"] = len(payload)
        summary["sha256"] = hashlib.sha256(payload).hexdigest()
        if part.get_content_maintype() == "text":
            summary["text"] = payload.decode(part.get_content_charset() or "ascii", "replace")
    return summary


def walk(part, depth, parts):
    parts.append(part_summary(part, depth))
    if part.is_multipart():
        for child in part.iter_parts():
            walk(child, depth + 1, parts)


def summarise(envelope, session):
    message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
    parts = []
    walk(message, 0, parts)
    return {
        "mail_from": envelope.mail_from,
        "rcpt_tos": envelope.rcpt_tos,
        "tls": session.ssl is not None,
        "login": getattr(session, "login_name", None),
        "login_mechanism": getattr(session, "login_mechanism", None),
        "headers": {name: str(message[name]) for name in SUMMARY_HEADERS if name in message},
        "layout": layout(message),
        "parts": parts,
    }


class Keeper:
    """Keeps each accepted message, or refuses them all."""

    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = refuse
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.refuse:
            return "550 Message refused by the test server"
        self.count += 1
        stem = os.path.join(self.folder, str(self.count))
        with open(stem + ".eml", "wb") as raw:
            raw.write(envelope.original_content)
        # Written whole under another name first, so a reader never sees half of it.
        with open(stem + ".json.part", "w", encoding="utf-8") as summary:
            json.dump(summarise(envelope, session), summary, indent=1)
        os.replace(stem + ".json.part", stem + ".json")
        return "250 OK"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        if auth_data.login.decode() != user or auth_data.password.decode() != password:
            return AuthResult(success=False, handled=False)
        session.login_name = user
        session.login_mechanism = mechanism
        return AuthResult(success=True)

    return check


def tls_context():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(CERTIFICATES, "server.pem"),
                            os.path.join(CERTIFICATES, "server.key"))
    return context


async def silent_connection(reader, writer):
    await reader.read()
    writer.close()


def smtp_factory(arguments):
    keeper = Keeper(arguments.folder, arguments.mode == "refuse-message")
    options = {"hostname": "quillmark.test", "auth_require_tls": False}
    if arguments.mode == "login":
        options.update(auth_required=True,
                       authenticator=authenticator(arguments.user, arguments.password))
    if arguments.mode == "starttls":
        options.update(tls_context=tls_context(), auth_require_tls=True)
        if arguments.user is not None:
            options.update(auth_required=True,
                           authenticator=authenticator(arguments.user, arguments.password))
    return lambda: SMTP(keeper, **options)


async def serve(arguments):
    loop = asyncio.get_running_loop()
    if arguments.mode == "silent":
        server = await asyncio.start_server(silent_connection, "127.0.0.1", 0)
    else:
        server = await loop.create_server(smtp_factory(arguments), "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    stop = loop.create_future()
    loop.add_signal_handler(signal.SIGTERM, lambda: stop.done() or stop.set_result(None))
    stdin = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(stdin), sys.stdin)

    async def until_stdin_closes():
        while await stdin.read(4096):
            pass
        if not stop.done():
            stop.set_result(None)

    watcher = asyncio.ensure_future(until_stdin_closes())
    await stop
    watcher.cancel()
    server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["accept", "login", "refuse-message", "silent",
                                         "starttls"])
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password")
    arguments = parser.parse_args()
    if arguments.mode == "login" and (arguments.user is None or arguments.password is None):
        parser.error("login needs --user and --password")
    os.makedirs(arguments.folder, exist_ok=True)
    asyncio.run(serve(arguments))


if __name__ == "__main__":
    main()
