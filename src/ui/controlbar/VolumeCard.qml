import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A drawer card that sets one level (a VolumeCardState): symbol, title, an
// optional badge, the preset chips and the value over a continuous slider.
DrawerCard {
    id: card
    required property QtObject control
    property string symbol
    property color accent
    property color valueColour: accent
    property real valueWidth: 38
    property string badge

    RowLayout {
        Layout.fillWidth: true
        spacing: 5
        SymbolImage {
            objectName: "cardSymbol"
            name: card.symbol
            size: 10.5
            color: card.accent
        }
        ReadableText {
            objectName: "cardTitle"
            text: card.control.title
            font.pixelSize: 11
            font.bold: true
            color: "white"
        }
        Rectangle {
            objectName: "badge"
            visible: card.badge !== ""
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 3
            radius: height / 2
            color: BarPalette.faded(card.accent, 0.16)
            ReadableText {
                id: badgeText
                objectName: "badgeText"
                anchors.centerIn: parent
                text: card.badge
                font.pixelSize: 10
                font.bold: true
                color: card.accent
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 4
        }
        Repeater {
            // By count, so that a change of level relights the chips
            // instead of building them again.
            model: card.control.chips.length
            MiniQuickChip {
                required property int index
                readonly property var entry: card.control.chips[index]
                objectName: "presetChip"
                title: entry.title
                isSelected: entry.selected
                onClicked: card.control.choosePreset(index)
            }
        }
        ReadableText {
            objectName: "valueText"
            Layout.preferredWidth: card.valueWidth
            horizontalAlignment: Text.AlignRight
            text: card.control.valueText
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            color: card.valueColour
        }
    }

    TintedSlider {
        id: slider
        objectName: "slider"
        Accessible.name: card.control.title
        Layout.fillWidth: true
        implicitWidth: 100
        implicitHeight: 14
        padding: 0
        knobSize: 12
        tint: card.accent
        from: 0
        to: card.control.maximum
        value: card.control.level
        // Every move goes to the model, which persists and applies it.
        onMoved: card.control.setLevel(value)
    }
}
