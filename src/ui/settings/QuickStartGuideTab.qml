import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The quick-start guide: a heading, three cards on the main features and
// two buttons that open the permission check and the save folder.
ColumnLayout {
    id: tab
    required property ViewModelBridge vm

    // Symbol and accent of each card, in the order of the cards' texts.
    readonly property var cardLooks: [
        { symbol: "macwindow.on.rectangle", accent: Qt.rgba(0.22, 0.86, 0.42, 1) },
        { symbol: "slider.horizontal.3", accent: Qt.rgba(0.25, 0.85, 0.96, 1) },
        { symbol: "sparkles", accent: Qt.rgba(0.68, 0.52, 1.0, 1) }
    ]

    spacing: 14

    QuickStartGuideTabState {
        id: guide
        model: tab.vm.model
    }

    FontMetrics {
        id: bodyMetrics
        font.pixelSize: 12
    }

    ReadableText {
        objectName: "heading"
        text: guide.heading
        font.pixelSize: 18
        font.bold: true
        color: "white"
    }

    Repeater {
        model: tab.cardLooks
        delegate: SettingsCard {
            id: card
            required property int index
            required property var modelData
            objectName: "guideCard" + index
            inset: 13
            outline: BarPalette.white(0.09)
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    objectName: "symbolSquare"
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 34
                    implicitHeight: 34
                    radius: 9
                    color: BarPalette.faded(card.modelData.accent, 0.15)
                    SymbolImage {
                        objectName: "symbol"
                        anchors.centerIn: parent
                        name: card.modelData.symbol
                        size: 20
                        font.bold: true
                        color: card.modelData.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 5
                    ReadableText {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: guide.cardTitles[card.index] || ""
                        font.pixelSize: 14
                        font.bold: true
                        color: "white"
                        wrapMode: Text.WordWrap
                    }
                    ReadableText {
                        objectName: "body"
                        Layout.fillWidth: true
                        text: guide.cardBodies[card.index] || ""
                        font.pixelSize: 12
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(bodyMetrics.height) + 3
                        color: BarPalette.white(0.82)
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.topMargin: 4
        spacing: 10
        SettingsButton {
            objectName: "permissionCheckButton"
            text: guide.permissionCheckText
            onClicked: guide.openPermissionCheck()
        }
        SettingsButton {
            objectName: "saveFolderButton"
            text: guide.saveFolderText
            onClicked: guide.openSaveFolder()
        }
    }
}
