/*
 * Runs a small HTTP/1.x server on a QTcpServer that imitates the outside services the program
 * calls: a translation API, a translation web page, sound downloads, several add-on pages, and
 * /_test/ endpoints that return the request log, echoed headers, chosen status codes, pattern
 * bytes, truncated bodies, malformed answers or no answer. Each connection buffers bytes in
 * m_pending until the blank line that ends the head. The request line and query are then parsed
 * into a Request, logged, routed by path in handle and written back by send, which closes the
 * connection. Only GET is served and request bodies are never read. Synthesised clips stay cached
 * for the life of the service.
 */
#include "referenceService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo::reference {

namespace {

// A request head larger than this is refused.
constexpr qsizetype kMaxHead = 16 * 1024;

QByteArray reason(int status)
{
    // Any other code gets a generic phrase; the test status mode can ask for any code from 200 to
    // 599.
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QString htmlEscape(const QString& text)
{
    // Adds &#39; for apostrophes, which toHtmlEscaped leaves as they are.
    QString out = text.toHtmlEscaped();
    return out.replace(u'\'', u"&#39;"_s);
}

Response page(int status, const QString& title, const QString& body = QString())
{
    // The title is escaped but body is inserted as given, so callers escape any request text they
    // put into it.
    Response r;
    r.status = status;
    r.body = (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"_s + htmlEscape(title) +
              u"</title></head><body><h1>"_s + htmlEscape(title) + u"</h1>"_s + body +
              u"</body></html>\n"_s)
                 .toUtf8();
    return r;
}

Response json(int status, const QJsonObject& object)
{
    Response r;
    r.status = status;
    r.contentType = "application/json; charset=UTF-8";
    r.body = QJsonDocument(object).toJson(QJsonDocument::Indented);
    return r;
}

Response apiError(int status, const QString& message)
{
    // Builds {"error": {"code", "message", "errors": [{"message", "domain"}]}}, repeating the
    // status as the code.
    const QJsonObject error{{u"code"_s, status},
                            {u"message"_s, message},
                            {u"errors"_s, QJsonArray{QJsonObject{{u"message"_s, message},
                                                                 {u"domain"_s, u"global"_s}}}}};
    return json(status, QJsonObject{{u"error"_s, error}});
}

// Deterministic bytes, so a test can compare what it downloaded.
QByteArray patternBytes(qint64 size)
{
    // Byte i is (7i + i/251) & 0xff: byte 1 is 7 and byte 37 is 259 & 0xff = 3. A size of 0 gives
    // an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// The clip of a text: espeak-ng into a WAV file, lame from it to MP3.
QByteArray synthesise(const QString& text, const QString& voice, QString* error)
{
    // The temporary folder, and the WAV file in it, are removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = u"no temporary folder"_s;
        return {};
    }
    const QString wav = dir.filePath(u"clip.wav"_s);
    QProcess espeak;
    // "--" keeps a text that starts with '-' from being read as an option.
    espeak.start(u"espeak-ng"_s, {u"-v"_s, voice, u"-w"_s, wav, u"--"_s, text});
    // Each tool gets 20 seconds; a timeout or a non-zero exit gives an empty result plus the error
    // text, and the caller treats an empty clip as failure.
    if (!espeak.waitForFinished(20000) || espeak.exitCode() != 0) {
        *error = u"espeak-ng: "_s + espeak.errorString();
        return {};
    }
    QProcess lame;
    // Mono MP3 at 32 kbit/s, with "-" sending it to standard output.
    lame.start(u"lame"_s, {u"--quiet"_s, u"-m"_s, u"m"_s, u"-b"_s, u"32"_s, wav, u"-"_s});
    if (!lame.waitForFinished(20000) || lame.exitCode() != 0) {
        *error = u"lame: "_s + lame.errorString();
        return {};
    }
    return lame.readAllStandardOutput();
}

} // namespace

QString Request::query(const QByteArray& name) const
{
    // Percent-decoding only: '+' stays '+'. A missing name gives an empty string.
    return QUrl::fromPercentEncoding(rawQuery.value(name));
}

QString Request::formValue(const QByteArray& name) const
{
    // Unlike query, '+' becomes a blank, as form encoding requires, before the percent-decoding.
    QByteArray value = rawQuery.value(name);
    value.replace('+', ' ');
    return QUrl::fromPercentEncoding(value);
}

ReferenceService::ReferenceService(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    connect(&m_server, &QTcpServer::newConnection, this, &ReferenceService::onNewConnection);
}

bool ReferenceService::listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

QString ReferenceService::PhraseTranslation(const QString& vietnamese)
{
    // Some entries hold &, <, > or quotes, so callers' escaping of the result can be tested.
    static const QHash<QString, QString> kPhrases = {
        {u"xin chào"_s, u"hello"_s},         {u"cảm ơn bạn"_s, u"thank you"_s},
        {u"tôi yêu bạn"_s, u"I love you"_s}, {u"đừng lo"_s, u"don't worry"_s},
        {u"mèo và chó"_s, u"cats & dogs"_s}, {u"anh ấy nói \"chào\""_s, u"he said \"hello\""_s},
        {u"một nhỏ hơn hai"_s, u"1 < 2"_s},
    };
    // "  Xin Chào " is looked up as "xin chào" and gives "hello".
    const QString key = vietnamese.trimmed().toLower();
    // Unknown text comes back as it was sent, as the real service does with
    // what it cannot translate.
    return kPhrases.value(key, vietnamese);
}

void ReferenceService::onNewConnection()
{
    // Drains every waiting connection per signal. An entry in m_pending marks a socket still
    // waiting for its head.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void ReferenceService::onReadyRead(QTcpSocket* socket)
{
    // Sockets already answered or parked as silent are no longer in m_pending.
    if (!m_pending.contains(socket)) {
        socket->readAll(); // answered already (or silent): ignore more bytes
        return;
    }
    m_pending[socket] += socket->readAll();
    const QByteArray head = m_pending.value(socket);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // A head still without its blank line after more than 16 KiB is refused with 400.
        if (head.size() > kMaxHead) {
            m_pending.remove(socket);
            send(socket, page(400, u"Request too large"_s));
        }
        return;
    }
    // Removing the entry before answering makes any later bytes on this socket ignored.
    m_pending.remove(socket);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // The request line needs exactly three blank-separated parts with a version starting
    // "HTTP/1.", as in "GET /a?b=1 HTTP/1.1".
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        send(socket, page(400, u"Bad request"_s));
        return;
    }
    Request request;
    request.head = head.left(end);
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    const qsizetype question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    if (question >= 0) {
        for (const QByteArray& pair : request.target.mid(question + 1).split('&')) {
            const qsizetype eq = pair.indexOf('=');
            // "a=1&b" stores a as "1" and b as an empty value; the values stay percent-encoded
            // until read.
            request.rawQuery.insert(eq < 0 ? pair : pair.left(eq),
                                    eq < 0 ? QByteArray() : pair.mid(eq + 1));
        }
    }
    // Reads of the log itself are not logged, so fetching it does not change it. Every request is
    // still printed.
    if (!request.path.startsWith("/_test/requests"))
        m_log.append(QString::fromUtf8(request.target));
    fprintf(stdout, "%s %s\n", request.method.constData(), request.target.constData());
    fflush(stdout);
    // Any method other than GET gets 405 whatever the path.
    send(socket, request.method == "GET" ? handle(request) : page(405, u"GET only"_s));
}

Response ReferenceService::handle(const Request& request)
{
    if (request.path.startsWith("/_test/")) {
        // Skips "/_test/": "/_test/status/404" gives the mode "status".
        const QByteArray rest = request.path.mid(7);
        return testMode(rest.left(rest.indexOf('/') < 0 ? rest.size() : rest.indexOf('/')),
                        request);
    }
    if (request.path == "/")
        return translationPage();
    if (request.path == "/_translate") {
        Response r;
        r.contentType = "text/plain; charset=utf-8";
        // sl=vi translates Vietnamese to English; any other value translates English to
        // Vietnamese.
        r.body = PagePhraseTranslation(request.query("q"), request.query("sl") == u"vi"_s).toUtf8();
        return r;
    }
    if (request.path == "/addon/pravo9.php")
        return webSound(request);
    if (request.path == "/addon/pravo.php")
        return soundStore(request);
    if (request.path == "/language/translate/v2")
        return translation(request);
    if (request.path == "/addon/mivo.php") {
        static const QHash<QString, QString> kPages = {
            {u"3c"_s, u"Cộng đồng Mivo"_s},
            {u"free_reading"_s, u"Đọc tự do"_s},
            {u"quicksearch_help"_s, u"Hướng dẫn tra nhanh"_s},
            {u"help_voice"_s, u"Hướng dẫn cài giọng đọc"_s},
            {u"download_dic"_s, u"Tải từ điển"_s},
            {u"datadir_help"_s, u"Thư mục dữ liệu"_s},
        };
        const QString type = request.query("type");
        // An unknown type gives 404 with the type in the title, which page escapes.
        if (!kPages.contains(type))
            return page(404, u"Không có trang "_s + type);
        return page(200, kPages.value(type));
    }
    if (request.path == "/addon/suggest.php")
        return page(200, u"Góp ý từ mới"_s,
                    u"<p>Từ: <b>"_s + htmlEscape(request.query("w")) + u"</b>, từ điển: <b>"_s +
                        htmlEscape(request.query("d")) + u"</b></p>"_s);
    if (request.path == "/addon/sound.php")
        return page(200, u"Phát âm"_s, u"<p>"_s + htmlEscape(request.query("s")) + u"</p>"_s);
    if (request.path == "/addon/docjax.php" || request.path == "/addon/zing.php")
        return page(200, u"Tìm kiếm"_s, u"<p>"_s + htmlEscape(request.query("q")) + u"</p>"_s);
    if (request.path == "/addon/song.php")
        return page(200, u"Lời bài hát"_s, u"<p>"_s + htmlEscape(request.query("q")) + u"</p>"_s);
    if (request.path == "/addon/kanji/mivo.php") {
        Response r;
        r.contentType = "image/svg+xml";
        r.body = (u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\">"
                  u"<text x=\"8\" y=\"80\" font-size=\"80\">"_s +
                  htmlEscape(request.query("t")) + u"</text></svg>\n"_s)
                     .toUtf8();
        return r;
    }
    return page(404, u"Không tìm thấy"_s);
}

Response ReferenceService::testMode(const QByteArray& mode, const Request& request)
{
    if (mode == "requests") {
        Response r;
        r.contentType = "text/plain; charset=utf-8";
        r.body = m_log.join(u'\n').toUtf8();
        return r;
    }
    if (mode == "headers") {
        Response r;
        r.contentType = "text/plain; charset=utf-8";
        r.body = request.head;
        return r;
    }
    if (mode == "status") {
        // "/_test/status/404" splits into "", "_test", "status", "404", so index 3 holds the code;
        // a missing or out-of-range code gives 400.
        const int status = request.path.split('/').value(3).toInt();
        return page(status >= 200 && status <= 599 ? status : 400, u"Trạng thái thử"_s);
    }
    // The size is clamped to 0 through 64 MiB; a missing or non-numeric size counts as 0.
    const qint64 size = std::clamp<qint64>(request.query("size").toLongLong(), 0, 64 << 20);
    if (mode == "bytes") {
        Response r;
        r.contentType = "application/octet-stream";
        r.body = patternBytes(size);
        return r;
    }
    if (mode == "truncated") {
        // Announces size bytes and hangs up after half of them.
        Response r;
        r.contentType = "application/octet-stream";
        // With size 1000, the head announces 1000 bytes but 500 are written before send closes the
        // connection.
        r.body = patternBytes(size / 2);
        r.announcedLength = size;
        return r;
    }
    if (mode == "notmp3") {
        Response r = page(200, u"Không phải âm thanh"_s);
        // An HTML page labelled as audio.
        r.contentType = "audio/mpeg";
        return r;
    }
    if (mode == "notjson") {
        Response r;
        r.contentType = "text/plain; charset=utf-8";
        r.body = "this is no JSON {";
        return r;
    }
    if (mode == "errorjson")
        return apiError(403, u"Daily Limit Exceeded"_s);
    if (mode == "nomember")
        return json(200, QJsonObject{{u"data"_s, QJsonObject{{u"translations"_s, QJsonArray()}}}});
    // The translated text holds an '&' that does not start a valid character reference.
    if (mode == "badreference")
        return json(
            200,
            QJsonObject{
                {u"data"_s, QJsonObject{{u"translations"_s,
                                         QJsonArray{QJsonObject{{u"translatedText"_s,
                                                                 u"fish &chips; and more"_s}}}}}}});
    if (mode == "silent") {
        Response r;
        // send parks the socket in m_silent with no reply and no close.
        r.neverAnswer = true;
        return r;
    }
    return page(404, u"Không có chế độ thử này"_s);
}

Response ReferenceService::webSound(const Request& request)
{
    if (request.query("task") != u"download_sound"_s)
        return page(404, u"Không có tác vụ này"_s);
    // The text arrives as Base64 (standard alphabet, '+' kept as it is).
    const QByteArray encoded = QUrl::fromPercentEncoding(request.rawQuery.value("file")).toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    const QString text = QString::fromUtf8(decoded.decoded).trimmed();
    // Invalid Base64 makes the decode result false, and so does an empty text after trimming; both
    // give 400.
    if (!decoded || text.isEmpty())
        return page(400, u"Thiếu văn bản"_s);
    static const QHash<QString, QString> kVoices = {
        {u"en"_s, u"en-us"_s}, {u"fr"_s, u"fr"_s}, {u"vi"_s, u"vi"_s}};
    // An unknown or missing lang falls back to the English voice.
    const QString voice = kVoices.value(request.query("lang"), u"en-us"_s);
    // The newline keeps voice and text apart in the key. Failed syntheses are not cached, so they
    // are retried on the next request.
    const QString key = voice + u'\n' + text;
    if (!m_clips.contains(key)) {
        QString error;
        const QByteArray clip = synthesise(text, voice, &error);
        if (clip.isEmpty())
            return page(500, u"Không tạo được âm thanh"_s, htmlEscape(error));
        m_clips.insert(key, clip);
    }
    Response r;
    r.contentType = "audio/mpeg";
    r.body = m_clips.value(key);
    return r;
}

Response ReferenceService::soundStore(const Request& request)
{
    static const QRegularExpression kName(u"^mivo_[a-z]{2}\\.snd$"_s);
    const QString name = request.query("file");
    // Only names like "mivo_us.snd" pass; a name holding '/' or ".." never matches, so only files
    // directly inside root can be read.
    if (request.query("task") != u"download"_s || !kName.match(name).hasMatch())
        return page(404, u"Không có tệp này"_s);
    QFile file(QDir(m_options.root).filePath(name));
    // Without --root every sound file is 404.
    if (m_options.root.isEmpty() || !file.open(QIODevice::ReadOnly))
        return page(404, u"Không có tệp "_s + name);
    Response r;
    r.contentType = "application/octet-stream";
    r.body = file.readAll();
    return r;
}

QString ReferenceService::PagePhraseTranslation(const QString& text, bool fromVietnamese)
{
    if (fromVietnamese)
        return PhraseTranslation(text);
    static const QHash<QString, QString> kEnglish = {
        {u"hello"_s, u"xin chào"_s},
        {u"thank you"_s, u"cảm ơn bạn"_s},
        {u"the hotel, the horse"_s, u"khách sạn, con ngựa"_s},
    };
    // Unknown English text comes back unchanged, just as PhraseTranslation does for Vietnamese.
    return kEnglish.value(text.trimmed().toLower(), text);
}

// The translation site's page: the text and languages travel in the address's
// fragment, which the browser keeps to itself, so the page asks for the
// translation by script. The answer is set as text, never as markup.
Response ReferenceService::translationPage()
{
    Response r;
    r.contentType = "text/html; charset=utf-8";
    // Fragment parts without '=' are skipped, and a value that fails to decode is kept raw. The
    // fetch goes to /_translate on this same server.
    r.body = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Dịch</title></head>
<body><h1>Dịch</h1><p id="source"></p><p id="translation">…</p>
<script>
const args = {};
for (const part of location.hash.replace(/^#/, '').split('&')) {
  const eq = part.indexOf('=');
  if (eq < 0) continue;
  let value = part.slice(eq + 1);
  try { value = decodeURIComponent(value); } catch (e) {}
  args[part.slice(0, eq)] = value;
}
const text = args.text || '';
document.getElementById('source').textContent = text;
fetch('/_translate?sl=' + encodeURIComponent(args.sl || '') + '&q=' + encodeURIComponent(text))
  .then(r => r.text())
  .then(t => { document.getElementById('translation').textContent = t; });
</script></body></html>
)";
    return r;
}

Response ReferenceService::translation(const Request& request)
{
    const QString key = request.formValue("key");
    // An empty key is always refused; when --api-key was given, only that key passes. The checks
    // run in the order key, text, language pair.
    if (key.isEmpty() || (!m_options.apiKey.isEmpty() && key != m_options.apiKey))
        return apiError(400, u"API key not valid. Please pass a valid API key."_s);
    const QString text = request.formValue("q");
    if (text.isEmpty())
        return apiError(400, u"Required Text"_s);
    if (request.formValue("source") != u"vi"_s || request.formValue("target") != u"en"_s)
        return apiError(400, u"Bad language pair"_s);
    // The text is HTML-escaped, so "cats & dogs" comes back as "cats &amp; dogs".
    const QJsonObject translated{{u"translatedText"_s, htmlEscape(PhraseTranslation(text))}};
    return json(200,
                QJsonObject{{u"data"_s, QJsonObject{{u"translations"_s, QJsonArray{translated}}}}});
}

void ReferenceService::send(QTcpSocket* socket, const Response& response)
{
    if (response.neverAnswer) {
        m_silent.append(socket);
        return;
    }
    // announcedLength, when 0 or more, replaces the real body size in Content-Length; this is how
    // the truncated test mode announces more than it sends.
    const qint64 length =
        response.announcedLength >= 0 ? response.announcedLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reason(response.status) + "\r\nContent-Type: " + response.contentType +
                      "\r\nContent-Length: " + QByteArray::number(length) +
                      "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.body);
    // Closes once everything is written.
    socket->disconnectFromHost();
}

} // namespace mivo::reference
