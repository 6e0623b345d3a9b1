#!/usr/bin/env python3
"""Self-test of smtp_sink.py: STARTTLS against a throw-away CA, AUTH, a
message with an attachment saved and described, refusal, no STARTTLS."""

import email.message
import hashlib
import json
import os
import smtplib
import ssl
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs(d):
    run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
        "-nodes", "-days", "2", "-subj", "/CN=sink test CA", "-keyout", d + "/ca.key",
        "-out", d + "/ca.pem")
    with open(d + "/local.ext", "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n")
    run("openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-subj", "/CN=local", "-keyout", d + "/local.key", "-out", d + "/local.csr")
    run("openssl", "x509", "-req", "-days", "2", "-in", d + "/local.csr", "-CA", d + "/ca.pem",
        "-CAkey", d + "/ca.key", "-CAcreateserial", "-extfile", d + "/local.ext",
        "-out", d + "/local.pem")


def start(d, *extra):
    p = subprocess.Popen([sys.executable, HERE + "/smtp_sink.py", "--cert", d + "/local.pem",
                          "--key", d + "/local.key", "--user", "me@talvex.test",
                          "--password", "pw"] + list(extra),
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = p.stdout.readline()
    assert line.startswith("PORT "), line
    return p, int(line.split()[1])


def message(data):
    m = email.message.EmailMessage()
    m["From"] = "me@talvex.test"
    m["To"] = "you@talvex.test"
    m["Subject"] = "文件分享"
    m.set_content("hi")
    m.add_attachment(data, maintype="video", subtype="mp4", filename="20240102101112.mp4")
    return m


def main():
    with tempfile.TemporaryDirectory() as d:
        make_certs(d)
        ctx = ssl.create_default_context(cafile=d + "/ca.pem")
        data = os.urandom(5000)

        p, port = start(d, "--save", d + "/mail")
        with smtplib.SMTP("127.0.0.1", port, timeout=10) as s:
            s.ehlo()
            try:
                s.login("me@talvex.test", "pw")
                raise AssertionError("login before STARTTLS")
            except smtplib.SMTPException:
                pass
            s.starttls(context=ctx)
            s.ehlo()
            try:
                s.login("me@talvex.test", "wrong")
                raise AssertionError("wrong password taken")
            except smtplib.SMTPAuthenticationError:
                pass
            s.login("me@talvex.test", "pw")
            s.send_message(message(data))
        got = json.loads(p.stdout.readline()[len("MAIL "):])
        assert got["subject"] == "文件分享", got
        assert got["tls"] is True
        att = got["attachments"][0]
        assert att["name"] == "20240102101112.mp4" and att["type"] == "video/mp4", att
        assert att["sha256"] == hashlib.sha256(data).hexdigest()
        assert att["cte"] == "base64", att
        assert ("Content-Disposition",
                'attachment; filename="20240102101112.mp4"') in [tuple(h) for h in
                                                                  att["raw_headers"]], att
        assert [h for h in got["headers"] if h in ("From", "To", "Subject")] == \
            ["From", "To", "Subject"], got["headers"]
        assert got["text"]["type"] == "text/plain" and got["text"]["body"] == "hi\n", got
        assert os.path.exists(d + "/mail/1.eml")
        p.stdin.close()
        p.wait(10)

        # A slow sink still takes the message, only later.
        p, port = start(d, "--delay", "0.5")
        with smtplib.SMTP("127.0.0.1", port, timeout=10) as s:
            s.starttls(context=ctx)
            s.login("me@talvex.test", "pw")
            s.send_message(message(data))
        assert p.stdout.readline().startswith("MAIL ")
        p.stdin.close()
        p.wait(10)

        p, port = start(d, "--refuse")
        with smtplib.SMTP("127.0.0.1", port, timeout=10) as s:
            s.starttls(context=ctx)
            s.login("me@talvex.test", "pw")
            try:
                s.send_message(message(data))
                raise AssertionError("refusing sink took a message")
            except smtplib.SMTPDataError as e:
                assert e.smtp_code == 554
        p.stdin.close()
        p.wait(10)

        p, port = start(d, "--no-starttls")
        with smtplib.SMTP("127.0.0.1", port, timeout=10) as s:
            s.ehlo()
            assert not s.has_extn("starttls")
        p.stdin.close()
        p.wait(10)
    print("smtp_sink ok")


if __name__ == "__main__":
    main()
