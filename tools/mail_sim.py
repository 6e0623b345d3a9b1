#!/usr/bin/env python3
"""An SMTP server over implicit TLS for the mail tests, on 127.0.0.1.

    mail_sim.py CERT KEY USER PASSWORD

Binds port 0 and prints "PORT <n>"; takes one login (USER, PASSWORD) and,
for every message it receives, prints one line "MAIL <json>" with the
envelope, the decoded subject and each attachment's type, file name, size
and whether its bytes are a JPEG. Ends when its standard input closes.
"""

import asyncio
import email
import email.header
import email.policy
import json
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        for part in msg.walk():
            if part.get_content_disposition() != "attachment" and not part.get_filename():
                continue
            data = part.get_payload(decode=True) or b""
            parts.append({
                "type": part.get_content_type(),
                "name": part.get_filename(),
                "size": len(data),
                "jpeg": data[:3] == b"\xff\xd8\xff",
            })
        line = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "subject": str(msg["subject"]),
            "attachments": parts,
        }
        print("MAIL " + json.dumps(line, ensure_ascii=False), flush=True)
        return "250 OK"


def main():
    cert, key, user, password = sys.argv[1:5]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    # The whole connection is TLS (implicit), so logins are allowed on it.
    factory = lambda: SMTP(Handler(), authenticator=authenticate, auth_required=True,
                           auth_require_tls=False, loop=loop)
    server = loop.run_until_complete(
        loop.create_server(factory, "127.0.0.1", 0, ssl=context))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
