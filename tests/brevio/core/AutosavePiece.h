#pragma once
// The pieces of received text the autosave tests save one after another:
// numbered, of changing lengths (some longer than one write of the disk).
#include <QByteArray>

inline QByteArray AutosavePiece(int n)
{
    QByteArray piece = "<" + QByteArray::number(n) + "> ";
    piece += QByteArray((n * 997) % 9000, char('a' + n % 26));
    return piece + "\r\n";
}
