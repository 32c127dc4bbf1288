#pragma once

#include <QByteArray>

// A configuration with two programs (Dessin, and £Notes that runs in the temporary folder), one
// converter, a two-pair open filter, two extension lists and a picture converter, written with
// CR LF line ends and section headings that the reader skips.
inline QByteArray dessinNotesConfiguration() {
    return QByteArray(
        "[Programmes]\r\n1=Dessin\r\n2=\xC2\xA3Notes\r\nfin=*\r\n"
        "[Commandes]\r\n1=c:\\outils\\dessin.exe\r\n2=c:\\windows\\notepad.exe\r\nfin=*\r\n"
        "[Convertisseurs]\r\n1=Jpeg (convertisseur)\r\nfin=*\r\n"
        "[Commandes des convertisseurs]\r\n1=c:\\outils\\conv.exe\r\nfin=*\r\n"
        "[Filtre]\r\n1=Images|*.bmp;*.jpg;*.gif\r\n2=Ic\xC3\xB4nes|*.ico\r\nfin=*\r\n"
        "[Extensions]\r\n0=bmp-jpg-ico\r\n1=gif-png\r\nfin=*\r\n"
        "[Pic]\r\n1=c:\\outils\\pic2clip.exe\r\n");
}
