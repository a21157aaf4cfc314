import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The live setup window's third card: whether the broadcast is also saved
// to a local file, and the bit rate it is sent at.
LiveSetupCard {
    id: card
    required property LiveSetupWindowState live

    symbol: "externaldrive.fill.badge.checkmark"
    title: live.texts.backupCard
    titleColour: Qt.rgba(0.28, 0.94, 0.50, 1)
    outline: BarPalette.faded(Qt.rgba(0.19, 0.82, 0.35, 1), 0.25)

    LiveSetupCheckBox {
        objectName: "backupCheck"
        text: card.live.texts.backup
        checked: card.live.localBackup
        onToggled: card.live.localBackup = checked
    }
    RowLayout {
        Layout.fillWidth: true
        ReadableText {
            text: card.live.texts.bitrateLabel
            font.pixelSize: 12
            color: "white"
        }
        Item { Layout.fillWidth: true }
        ComboBox {
            objectName: "bitratePicker"
            Accessible.name: card.live.texts.bitrateLabel
            Layout.preferredWidth: 300
            font.pixelSize: 12
            model: card.live.bitrateChoices
            currentIndex: card.live.bitrateIndex
            onActivated: (index) => card.live.chooseBitrate(index)
            palette.button: Qt.rgba(0.23, 0.23, 0.24, 1)
            palette.buttonText: "white"
            palette.window: Qt.rgba(0.17, 0.17, 0.18, 1)
            palette.base: Qt.rgba(0.17, 0.17, 0.18, 1)
            palette.text: "white"
            palette.windowText: "white"
            palette.light: Qt.rgba(0.30, 0.30, 0.32, 1)
            palette.midlight: Qt.rgba(0.30, 0.30, 0.32, 1)
            palette.mid: Qt.rgba(0.35, 0.35, 0.37, 1)
            palette.dark: BarPalette.white(0.7)
            palette.highlight: Qt.rgba(0.04, 0.52, 1.0, 1)
            palette.highlightedText: "white"
        }
    }
}
