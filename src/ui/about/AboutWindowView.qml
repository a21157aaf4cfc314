import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The About window: the program's mark, name, version and copyright, and
// the libraries it links with under their licences.
Rectangle {
    id: view
    required property ViewModelBridge vm
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.6)

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 48
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    AboutWindowState {
        id: about
        model: view.vm.model
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 6

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0.18, 0.82, 0.38, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.08, 0.55, 0.35, 1) }
            }
            SymbolImage { anchors.centerIn: parent; name: "record.circle.fill"; size: 36; color: "white" }
        }
        ReadableText {
            objectName: "name"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            text: about.name
            font.pixelSize: 18
            font.bold: true
            color: "white"
        }
        ReadableText {
            objectName: "version"
            Layout.alignment: Qt.AlignHCenter
            text: about.versionText
            font.pixelSize: 12
            color: view.secondary
        }
        ReadableText {
            objectName: "copyright"
            Layout.alignment: Qt.AlignHCenter
            text: about.copyright
            font.pixelSize: 11
            color: view.secondary
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 6
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ReadableText {
            objectName: "librariesHeading"
            text: about.librariesHeading
            font.pixelSize: 13
            font.bold: true
            color: "white"
        }
        Repeater {
            model: about.libraries
            RowLayout {
                id: row
                objectName: "libraryRow"
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                ReadableText {
                    objectName: "libraryName"
                    Layout.alignment: Qt.AlignTop
                    text: row.modelData.name
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                }
                ReadableText {
                    objectName: "libraryLicence"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    text: row.modelData.licence
                    font.pixelSize: 12
                    color: view.secondary
                }
            }
        }
        ReadableText {
            objectName: "licenceFilesNote"
            Layout.fillWidth: true
            Layout.topMargin: 8
            wrapMode: Text.Wrap
            text: about.licenceFilesNote
            font.pixelSize: 11
            color: view.secondary
        }
    }
}
