import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The live setup window's fourth card: the texts the shield shows, whether
// it mutes the sound, and the corner the webcam takes.
LiveSetupCard {
    id: card
    required property LiveSetupWindowState live

    symbol: "hand.raised.shield.fill"
    title: live.texts.shieldCard
    titleColour: Qt.rgba(0.35, 0.88, 0.98, 1)
    outline: BarPalette.faded(BarPalette.systemCyan, 0.28)

    LiveSetupFieldRow {
        label: card.live.texts.shieldTitleLabel
        fieldName: "shieldTitleField"
        placeholderText: card.live.texts.shieldTitlePlaceholder
        text: card.live.shieldTitle
        onTextEdited: card.live.shieldTitle = text
    }
    LiveSetupFieldRow {
        label: card.live.texts.shieldSubtitleLabel
        fieldName: "shieldSubtitleField"
        placeholderText: card.live.texts.shieldSubtitlePlaceholder
        text: card.live.shieldSubtitle
        onTextEdited: card.live.shieldSubtitle = text
    }
    LiveSetupCheckBox {
        objectName: "muteCheck"
        text: card.live.texts.mute
        checked: card.live.muteDuringShield
        onToggled: card.live.muteDuringShield = checked
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: BarPalette.white(0.12)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        ReadableText {
            Layout.fillWidth: true
            text: card.live.texts.cornerLabel
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: "white"
        }
        Repeater {
            model: card.live.cornerChips
            LiveSetupChip {
                required property int index
                required property var modelData
                objectName: "cornerChip"
                title: modelData.title
                selected: modelData.selected
                selectedFill: BarPalette.systemCyan
                idleLabelOpacity: 0.8
                idleFillOpacity: 0.09
                onClicked: card.live.chooseCorner(index)
            }
        }
    }
}
