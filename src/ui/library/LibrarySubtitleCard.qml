import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The AI subtitle card: spoken language, the run button, the two files'
// buttons, the job's progress and the shown entry's transcript.
LibraryCard {
    id: card
    required property SubtitleCardState subtitles
    readonly property color purple: Qt.rgba(0.8, 0.62, 1.0, 1)
    // The run button's and the progress bar's tint.
    readonly property color purpleTint: "#8e44d6"
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    outline: Qt.rgba(0.69, 0.4, 1.0, 0.3)

    RowLayout {
        Layout.fillWidth: true
        SymbolImage { name: "captions.bubble.fill"; size: 14; color: card.purple }
        ReadableText {
            objectName: "title"
            Layout.fillWidth: true
            text: card.subtitles.title
            wrapMode: Text.WordWrap
            font.bold: true
            font.pixelSize: 13
            color: card.purple
        }
        ComboBox {
            objectName: "languagePicker"
            Layout.preferredWidth: 165
            model: card.subtitles.languageTitles
            currentIndex: card.subtitles.languageIndex
            Accessible.name: displayText
            onActivated: (index) => card.subtitles.languageIndex = index
        }
    }
    ReadableText {
        objectName: "description"
        Layout.fillWidth: true
        text: card.subtitles.description
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: card.secondary
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        LibraryButton {
            objectName: "subtitleRunButton"
            prominent: true
            tint: card.purpleTint
            symbol: "sparkles"
            text: card.subtitles.runText
            enabled: !card.subtitles.isRunning
            onClicked: card.subtitles.run()
        }
        LibraryButton {
            objectName: "revealSrtButton"
            visible: card.subtitles.hasSrt
            text: card.subtitles.revealSrtText
            onClicked: card.subtitles.revealSrt()
        }
        LibraryButton {
            objectName: "openTxtButton"
            visible: card.subtitles.hasTxt
            text: card.subtitles.openTxtText
            onClicked: card.subtitles.openTxt()
        }
    }
    ColumnLayout {
        objectName: "subtitleProgress"
        visible: card.subtitles.isRunning
        Layout.fillWidth: true
        LibraryProgressBar {
            objectName: "bar"
            Layout.fillWidth: true
            tint: card.purpleTint
            value: card.subtitles.progress
            Accessible.name: card.subtitles.title
        }
        ReadableText {
            objectName: "status"
            text: card.subtitles.status
            font.pixelSize: 11
            color: card.secondary
        }
    }
    LibraryPreviewBox {
        objectName: "subtitlePreview"
        title: card.subtitles.previewTitle
        text: card.subtitles.previewText
        copyText: card.subtitles.copyText
        boxHeight: 150
        onCopyRequested: card.subtitles.copyAll()
    }
}
