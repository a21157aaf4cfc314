import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The live setup window's first card: the platform, server and stream key
// of the first destination.
LiveSetupCard {
    id: card
    required property LiveSetupWindowState live
    readonly property int destination: 0
    readonly property var fields: live.destinations[destination]

    symbol: "antenna.radiowaves.left.and.right"
    title: live.texts.primaryCard
    titleColour: Qt.rgba(1.0, 0.42, 0.44, 1)
    outline: BarPalette.faded(BarPalette.systemRed, 0.32)

    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: card.fields.platformChips
            LiveSetupChip {
                required property int index
                required property var modelData
                objectName: "primaryPlatformChip"
                title: modelData.title
                symbol: modelData.symbol
                selected: modelData.selected
                capsule: false
                selectedFill: Qt.rgba(0.90, 0.22, 0.28, 1)
                selectedLabel: "white"
                idleLabelOpacity: 0.7
                idleFillOpacity: 0.07
                onClicked: card.live.selectPlatform(card.destination, index)
            }
        }
    }
    LiveSetupFieldRow {
        label: card.live.texts.serverLabel
        fieldName: "primaryServerField"
        monospaced: true
        placeholderText: card.live.texts.serverPlaceholder
        text: card.fields.serverURL
        onTextEdited: card.live.setServerURL(card.destination, text)
    }
    LiveSetupKeyRow {
        label: card.live.texts.keyLabel
        fieldName: "primaryKeyField"
        placeholderText: card.live.texts.keyPrompt
        text: card.fields.streamKey
        onTextEdited: card.live.setStreamKey(card.destination, text)
        eyeName: "primaryEyeButton"
        eyeHelpText: card.live.texts.showHideKey
        pasteName: "primaryPasteButton"
        pasteText: card.live.texts.paste
        onPasteClicked: card.live.pasteStreamKey(card.destination)
    }
}
