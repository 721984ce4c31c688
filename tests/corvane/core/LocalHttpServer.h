#pragma once
// A small HTTP server on 127.0.0.1 for page-reader tests: it serves a body
// (with its length, or without and ended by closing the line), breaks off a
// transfer, accepts and never answers, or trickles the body a byte at a
// time; a path may be given a behaviour of its own.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

namespace webtest {

class LocalHttpServer {
public:
    enum Behaviour { Serve, ServeWithoutLength, BreakAfterBody, Hang, NotFound, Trickle };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_sockets << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    QString url(const QString& path = QStringLiteral("/page")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }

    Behaviour behaviour = Serve;
    QByteArray body;
    // Paths (without the query) served otherwise than the rest.
    QHash<QByteArray, Behaviour> behaviourOfPath;
    // Trickle: one byte of the body every so many ms.
    int trickleMs = 200;

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++m_requests;
        // "GET /path?query HTTP/1.1": the path alone.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray target = words.value(1).split('?').value(0);
        switch (behaviourOfPath.value(target, behaviour)) {
        case Trickle: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest = body]() mutable {
                if (rest.isEmpty()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(rest.left(1));
                rest.remove(0, 1);
            });
            timer->start(trickleMs);
            return;
        }
        case Hang:
            return;  // never a byte back
        case NotFound:
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        case BreakAfterBody:
            // Promise more than is sent, then drop the line.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size() + 100000) + "\r\n\r\n" + body);
            socket->flush();
            socket->waitForBytesWritten(1000);
            socket->abort();
            return;
        case ServeWithoutLength:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        case Serve:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket*, QByteArray> m_pending;
    int m_requests = 0;
};

// The same server on a thread of its own, for a test whose own thread does
// not run an event loop while it waits (a test of another process).
class LocalHttpServerThread {
public:
    LocalHttpServerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        On([this] { m_server = std::make_unique<LocalHttpServer>(); });
    }
    ~LocalHttpServerThread()
    {
        On([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    QString url(const QString& path = QStringLiteral("/page"))
    {
        QString text;
        On([&] { text = m_server->url(path); });
        return text;
    }
    // "127.0.0.1:port".
    QString hostAndPort() { return url(QString()).section(QLatin1Char('/'), 2, 2); }
    int requests()
    {
        int count = 0;
        On([&] { count = m_server->requests(); });
        return count;
    }
    void serve(const QByteArray& body, LocalHttpServer::Behaviour behaviour = LocalHttpServer::Serve)
    {
        On([&] {
            m_server->body = body;
            m_server->behaviour = behaviour;
        });
    }

private:
    void On(const std::function<void()>& action)
    {
        QMetaObject::invokeMethod(&m_context, action, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<LocalHttpServer> m_server;
};

} // namespace webtest
