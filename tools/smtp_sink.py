#!/usr/bin/env python3
"""A mail sink for the tests: SMTP with STARTTLS on 127.0.0.1, never relaying.

    smtp_sink.py --cert CERT --key KEY --user USER --password PASSWORD
                 [--save FOLDER] [--delay SECONDS] [--refuse] [--no-starttls]

Binds port 0 and prints "PORT <n>". STARTTLS (with CERT, KEY, issued by the
test's CA) is required before AUTH and MAIL; one login (USER, PASSWORD).
For each message it prints one line "MAIL <json>": the envelope, the
decoded subject, the header names in order, the text part (its type,
transfer encoding and decoded text), and each attachment's content type,
parameters, transfer encoding, raw headers, file name, size, sha256 and
longest encoded line, and saves the message as FOLDER/<n>.eml. --delay
waits that long before answering the message's data; --refuse answers every message with
554; --no-starttls does not offer STARTTLS at all. Ends when its standard
input closes.
"""

import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def describe(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    parts = []
    text = None
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() != "attachment":
            if text is None:
                text = {"type": part.get_content_type(),
                        "cte": str(part["Content-Transfer-Encoding"] or ""),
                        "body": part.get_content().replace("\r\n", "\n")}
            continue
        data = part.get_payload(decode=True) or b""
        parts.append({
            "type": part.get_content_type(),
            "name": part.get_filename(),
            "params": dict(part.get_params() or []),
            "cte": str(part["Content-Transfer-Encoding"] or ""),
            # The headers as written, folding kept.
            "raw_headers": [(k, v) for k, v in part.raw_items()],
            "size": len(data),
            "sha256": hashlib.sha256(data).hexdigest(),
            # The longest line of the part as it travelled (base64).
            "longest_line": max((len(line) for line in
                                 str(part.get_payload(decode=False)).splitlines()), default=0),
        })
    return {
        "subject": str(msg["subject"]),
        "headers": [k for k in msg.keys()],
        "text": text,
        "attachments": parts,
    }


class Sink:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.args.delay:
            await asyncio.sleep(self.args.delay)
        if self.args.refuse:
            return "554 Transaction failed"
        self.count += 1
        line = describe(envelope.original_content or envelope.content)
        line.update({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                     "tls": session.ssl is not None})
        if self.args.save:
            path = os.path.join(self.args.save, "%d.eml" % self.count)
            with open(path, "wb") as f:
                f.write(envelope.original_content or envelope.content)
            line["file"] = path
        print("MAIL " + json.dumps(line, ensure_ascii=False), flush=True)
        return "250 OK"


def parse(argv):
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--save", default="")
    p.add_argument("--delay", type=float, default=0.0)
    p.add_argument("--refuse", action="store_true")
    p.add_argument("--no-starttls", action="store_true")
    return p.parse_args(argv)


def main(argv=None):
    args = parse(sys.argv[1:] if argv is None else argv)
    if args.save:
        os.makedirs(args.save, exist_ok=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    sink = Sink(args)
    tls = None if args.no_starttls else context
    factory = lambda: SMTP(sink, hostname="sink.talvex.test", tls_context=tls,
                           require_starttls=tls is not None, authenticator=authenticate,
                           auth_required=True, auth_require_tls=True, loop=loop)
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
