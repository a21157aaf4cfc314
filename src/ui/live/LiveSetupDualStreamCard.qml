import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The live setup window's second card: the switch of the second destination
// in its title line, and, while it is on, that destination's platform,
// server and stream key; while it is off, a hint.
LiveSetupCard {
    id: card
    required property LiveSetupWindowState live
    readonly property int destination: 1
    readonly property var fields: live.destinations[destination]

    symbol: "arrow.triangle.branch"
    title: live.texts.dualCard
    titleColour: Qt.rgba(0.98, 0.76, 0.28, 1)
    outline: BarPalette.faded(BarPalette.systemOrange, 0.26)
    trailing: Switch {
        id: dualSwitch
        objectName: "dualSwitch"
        text: card.live.dualSwitchText
        checked: card.live.dualStream
        onToggled: card.live.dualStream = checked
        spacing: 8
        indicator: Rectangle {
            x: dualSwitch.width - width - dualSwitch.rightPadding
            y: (dualSwitch.height - height) / 2
            implicitWidth: 36
            implicitHeight: 20
            radius: 10
            color: dualSwitch.checked ? BarPalette.systemOrange : BarPalette.white(0.2)
            Rectangle {
                x: dualSwitch.checked ? parent.width - width - 2 : 2
                y: 2
                width: 16
                height: 16
                radius: 8
                color: "white"
            }
        }
        Accessible.name: text
        contentItem: Text {
            objectName: "label"
            rightPadding: dualSwitch.indicator.width + dualSwitch.spacing
            text: dualSwitch.text
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 12
            font.bold: true
            color: "white"
        }
    }

    ReadableText {
        objectName: "dualHint"
        visible: !card.live.dualStream
        Layout.fillWidth: true
        text: card.live.texts.dualHint
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: BarPalette.white(0.55)
    }
    Flow {
        visible: card.live.dualStream
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: card.fields.platformChips
            LiveSetupChip {
                required property int index
                required property var modelData
                objectName: "secondaryPlatformChip"
                title: modelData.title
                selected: modelData.selected
                selectedFill: BarPalette.systemOrange
                idleLabelOpacity: 0.75
                idleFillOpacity: 0.08
                onClicked: card.live.selectPlatform(card.destination, index)
            }
        }
    }
    LiveSetupFieldRow {
        visible: card.live.dualStream
        label: card.live.texts.secondServerLabel
        fieldName: "secondaryServerField"
        monospaced: true
        placeholderText: card.live.texts.secondServerPlaceholder
        text: card.fields.serverURL
        onTextEdited: card.live.setServerURL(card.destination, text)
    }
    LiveSetupKeyRow {
        visible: card.live.dualStream
        label: card.live.texts.secondKeyLabel
        fieldName: "secondaryKeyField"
        placeholderText: card.live.texts.secondKeyPrompt
        text: card.fields.streamKey
        onTextEdited: card.live.setStreamKey(card.destination, text)
        eyeName: "secondaryEyeButton"
        eyeAccessibleName: card.live.texts.showHideKey
        pasteName: "secondaryPasteButton"
        pasteText: card.live.texts.paste
        onPasteClicked: card.live.pasteStreamKey(card.destination)
    }
}
