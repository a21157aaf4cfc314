import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The lossless trim card: start and end sliders, the length and the save
// button, or the note while the length is unknown or too short.
LibraryCard {
    id: card
    required property TrimCardState trim
    readonly property color cyan: Qt.rgba(0.39, 0.82, 1.0, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    outline: Qt.rgba(0.39, 0.82, 1.0, 0.28)

    component RangeRow: RowLayout {
        id: rangeRow
        property alias label: label.text
        property string sliderName
        property real from
        property real to
        property real value
        signal moved(real value)
        Layout.fillWidth: true
        ReadableText {
            id: label
            Layout.preferredWidth: 135
            font.family: "monospace"
            font.pixelSize: 12
            color: "white"
        }
        Slider {
            objectName: rangeRow.sliderName
            Layout.fillWidth: true
            from: rangeRow.from
            to: rangeRow.to
            value: rangeRow.value
            Accessible.name: rangeRow.label
            onMoved: rangeRow.moved(value)
            // Set otherwise (by keys or an assistive tool): once the card's
            // own updates have settled, a value it does not hold is the user's.
            onValueChanged: Qt.callLater(follow)
            function follow() {
                if (value !== rangeRow.value) rangeRow.moved(value)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolImage { name: "scissors"; size: 14; color: card.cyan; Layout.alignment: Qt.AlignTop }
        ReadableText {
            objectName: "title"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: card.trim.title
            font.bold: true
            font.pixelSize: 13
            color: card.cyan
        }
    }
    ReadableText {
        objectName: "trimNote"
        visible: !card.trim.hasRange
        Layout.fillWidth: true
        text: card.trim.note
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: card.secondary
    }
    RangeRow {
        visible: card.trim.hasRange
        label: card.trim.startText
        sliderName: "startSlider"
        from: 0
        to: card.trim.startMaximum
        value: card.trim.start
        onMoved: (value) => card.trim.setStart(value)
    }
    RangeRow {
        visible: card.trim.hasRange
        label: card.trim.endText
        sliderName: "endSlider"
        from: card.trim.endMinimum
        to: card.trim.duration
        value: card.trim.end
        onMoved: (value) => card.trim.setEnd(value)
    }
    RowLayout {
        visible: card.trim.hasRange
        Layout.fillWidth: true
        ReadableText {
            objectName: "lengthText"
            Layout.fillWidth: true
            text: card.trim.lengthText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: card.secondary
        }
        LibraryButton {
            objectName: "trimSaveButton"
            prominent: true
            tint: "#1aa3c9"
            symbol: "scissors.badge.ellipsis"
            text: card.trim.saveText
            enabled: card.trim.canSave
            onClicked: card.trim.save()
        }
    }
}
