import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The card shown after a file was saved: what was saved, its picture, its
// name, and the next steps for its kind (open or play, trim and subtitles,
// GIF, show in the file manager). Holds no state: it shows the item the
// panel gave it and follows the model. Screen readers meet it as an alert
// named by what was saved.
Item {
    id: toast
    required property QtObject vm
    required property var item

    Accessible.role: Accessible.AlertMessage
    Accessible.name: card.title

    implicitWidth: 264
    implicitHeight: content.implicitHeight + 28

    QuickPreviewToastState {
        id: card
        model: toast.vm
        item: toast.item
    }

    // A button of the bottom row: a text on a capsule. Stretching buttons
    // share the width the others leave, equally.
    component CapsuleButton: PlainButton {
        id: button
        property string label
        property real labelSize: 11
        property int labelWeight: Font.DemiBold
        property color fill
        property bool stretches: true

        text: label
        Layout.fillWidth: stretches
        // Equal preferred widths make equal shares.
        Layout.preferredWidth: stretches ? 1 : implicitWidth
        implicitWidth: caption.implicitWidth + (stretches ? 0 : 20)
        implicitHeight: caption.implicitHeight + 12
        background: Rectangle {
            radius: height / 2
            color: button.fill
        }
        contentItem: Text {
            id: caption
            objectName: "label"
            text: button.label
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            font.pixelSize: Math.round(button.labelSize)
            font.weight: button.labelWeight
            color: "white"
        }
    }

    FrostedGlassMaterial {
        anchors.fill: parent
        cornerRadius: 18
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: BarPalette.black(0.36)
    }
    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: BarPalette.white(0.2)
    }

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: toast.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Row {
                spacing: 5
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    size: 12
                    color: title.color
                }
                Text {
                    id: title
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.title
                    font.pixelSize: 12
                    font.bold: true
                    color: Qt.rgba(0.24, 0.90, 0.42, 1)
                }
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                objectName: "closeButton"
                Accessible.name: card.closeText
                implicitWidth: closeSymbol.implicitWidth
                implicitHeight: closeSymbol.implicitHeight
                contentItem: SymbolImage {
                    id: closeSymbol
                    name: "xmark.circle.fill"
                    size: 14
                    color: BarPalette.white(0.55)
                }
                onClicked: card.dismiss()
            }
        }

        PlainButton {
            objectName: "picture"
            // It opens the file, as the first button does.
            Accessible.name: card.openText
            Layout.fillWidth: true
            implicitHeight: 112
            background: Item {
                Rectangle {
                    objectName: "placeholder"
                    anchors.fill: parent
                    radius: 10
                    color: BarPalette.black(0.55)
                }
                ThumbnailImage {
                    objectName: "thumbnail"
                    anchors.fill: parent
                    visible: card.hasThumbnail
                    image: card.thumbnail
                    cornerRadius: 10
                }
                Rectangle {
                    objectName: "playCircle"
                    anchors.centerIn: parent
                    visible: card.showsPlayCircle
                    width: 38
                    height: 38
                    radius: 19
                    color: BarPalette.black(0.55)
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "play.fill"
                        size: 15
                        color: "white"
                    }
                }
            }
            onClicked: card.openFile()
        }

        // One line, shortened in the middle so the start and the extension
        // stay readable; screen readers have the whole name besides.
        ReadableText {
            id: filename
            objectName: "filename"
            Accessible.description: text === card.filename ? "" : card.filename
            Layout.fillWidth: true
            text: shortened.elidedText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: BarPalette.white(0.85)
            TextMetrics {
                id: shortened
                font: filename.font
                text: card.filename
                elide: Text.ElideMiddle
                elideWidth: filename.width
            }
        }

        RowLayout {
            objectName: "buttonRow"
            Layout.fillWidth: true
            spacing: 6

            CapsuleButton {
                objectName: "openButton"
                label: card.openText
                labelSize: 11.5
                fill: BarPalette.white(0.18)
                onClicked: card.openFile()
            }
            CapsuleButton {
                objectName: "trimButton"
                visible: card.showsTrim
                label: card.trimText
                labelWeight: Font.Bold
                fill: BarPalette.faded(BarPalette.systemPurple, 0.42)
                onClicked: card.openTrimStudio()
            }
            CapsuleButton {
                objectName: "gifButton"
                visible: card.showsGif
                enabled: card.gifEnabled
                stretches: false
                label: card.gifText
                fill: BarPalette.white(0.13)
                onClicked: card.convertToGif()
            }
            CapsuleButton {
                objectName: "folderButton"
                label: card.folderText
                labelSize: 11.5
                fill: BarPalette.white(0.13)
                onClicked: card.revealFile()
            }
        }
    }
}
