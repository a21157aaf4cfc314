import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The file card: the shown entry's name, size, date and (once known) its
// playing time; open it, show it in the file manager, make a GIF of a video.
LibraryCard {
    id: card
    required property LibraryWindowState library
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    component Info: Row {
        property string symbol
        property string text
        spacing: 4
        SymbolImage { name: parent.symbol; size: 12; color: card.secondary }
        ReadableText { text: parent.text; font.pixelSize: 12; color: card.secondary }
    }

    ReadableText {
        objectName: "filename"
        Layout.fillWidth: true
        text: card.library.shownFilename
        font.bold: true
        font.pixelSize: 15
        color: "white"
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Row {
        spacing: 14
        Info { symbol: "doc.fill"; text: card.library.shownSizeText }
        Info { symbol: "calendar"; text: card.library.shownDateText }
        Info {
            objectName: "durationInfo"
            visible: card.library.trim.durationText !== ""
            symbol: "clock"
            text: card.library.trim.durationText
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        LibraryButton {
            objectName: "openButton"
            prominent: true
            symbol: "play.fill"
            text: card.library.openText
            onClicked: card.library.openShown()
        }
        LibraryButton {
            objectName: "revealButton"
            symbol: "folder"
            text: card.library.revealText
            onClicked: card.library.revealShown()
        }
        LibraryButton {
            objectName: "gifButton"
            visible: card.library.shownIsVideo
            symbol: "photo.stack"
            text: card.library.gifText
            onClicked: card.library.convertShownToGif()
        }
    }
}
