import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The AI lecture summary card: whether the local model can be used, the
// hint to make subtitles first, the run and open buttons, the job's
// progress and the shown entry's summary.
LibraryCard {
    id: card
    required property SummaryCardState summary
    readonly property color teal: Qt.rgba(0.45, 0.88, 0.86, 1)
    // The run button's and the progress bar's tint.
    readonly property color tealTint: "#1f9e9a"
    readonly property color orange: Qt.rgba(1.0, 0.62, 0.04, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    outline: Qt.rgba(0.19, 0.69, 0.78, 0.3)

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolImage { name: "brain.head.profile"; size: 14; color: card.teal; Layout.alignment: Qt.AlignTop }
        ReadableText {
            objectName: "title"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: card.summary.title
            font.bold: true
            font.pixelSize: 13
            color: card.teal
        }
    }
    ReadableText {
        objectName: "description"
        Layout.fillWidth: true
        text: card.summary.description
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: card.secondary
    }
    Rectangle {
        objectName: "summaryNotice"
        visible: card.summary.showsNotice
        Layout.fillWidth: true
        implicitHeight: noticeText.implicitHeight + 16
        radius: 8
        color: Qt.rgba(1.0, 0.62, 0.04, 0.14)
        ReadableText {
            id: noticeText
            objectName: "text"
            anchors.fill: parent
            anchors.margins: 8
            text: card.summary.notice
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: card.orange
        }
    }
    ReadableText {
        objectName: "summaryHint"
        visible: card.summary.showsHint
        Layout.fillWidth: true
        text: card.summary.hint
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: card.secondary
    }
    Flow {
        visible: card.summary.showsRun
        Layout.fillWidth: true
        spacing: 8
        LibraryButton {
            objectName: "summaryRunButton"
            prominent: true
            tint: card.tealTint
            symbol: "sparkles"
            text: card.summary.runText
            enabled: card.summary.canRun
            onClicked: card.summary.run()
        }
        LibraryButton {
            objectName: "summaryOpenButton"
            visible: card.summary.showsOpen
            text: card.summary.openText
            onClicked: card.summary.openSummary()
        }
    }
    ColumnLayout {
        objectName: "summaryProgress"
        visible: card.summary.isRunning
        Layout.fillWidth: true
        LibraryProgressBar {
            objectName: "bar"
            Layout.fillWidth: true
            tint: card.tealTint
            value: card.summary.progress
            Accessible.name: card.summary.title
        }
        ReadableText {
            objectName: "status"
            text: card.summary.status
            font.pixelSize: 11
            color: card.secondary
        }
    }
    LibraryPreviewBox {
        objectName: "summaryPreview"
        title: card.summary.previewTitle
        text: card.summary.previewText
        copyText: card.summary.copyText
        boxHeight: 190
        onCopyRequested: card.summary.copyAll()
    }
}
