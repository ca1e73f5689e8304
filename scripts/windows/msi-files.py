#!/usr/bin/env python3
"""Writes the WiX fragment that lists a folder's files for the Windows Installer package
(packaging/windows/quilbran.wxs): every folder under INSTALLDIR, one component per file (the file
as its key) in the component group ProgramFiles, and each folder's removal on uninstall, given to
the first file's component (wixl's RemoveFolder removes its component's own folder).
Usage: msi-files.py FOLDER (the paths in the fragment are relative to FOLDER's parent)."""
import hashlib
import os
import sys
from xml.sax.saxutils import quoteattr

root = sys.argv[1].rstrip("/")
base = os.path.basename(root)


def ident(prefix, relative):
    return prefix + hashlib.sha1(relative.encode()).hexdigest()[:24].upper()


components = []


def folder(relative, depth):
    path = os.path.join(root, relative)
    pad = "  " * depth
    lines = []
    first = True
    for name in sorted(os.listdir(path)):
        child = os.path.join(relative, name) if relative else name
        if os.path.isdir(os.path.join(root, child)):
            lines.append(f'{pad}<Directory Id="{ident("dir", child)}" Name={quoteattr(name)}>')
            lines += folder(child, depth + 1)
            lines.append(f"{pad}</Directory>")
        else:
            component = ident("cmp", child)
            components.append(component)
            source = "/".join([base] + child.split(os.sep))
            lines.append(f'{pad}<Component Id="{component}" Guid="*" Win64="yes">')
            lines.append(f'{pad}  <File Id="{ident("fil", child)}" KeyPath="yes" Source={quoteattr(source)}/>')
            if first:
                lines.append(f'{pad}  <RemoveFolder Id="{ident("rem", child)}" On="uninstall"/>')
                first = False
            lines.append(f"{pad}</Component>")
    return lines


body = folder("", 3)
print('<?xml version="1.0" encoding="utf-8"?>')
print('<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">')
print("  <Fragment>")
print('    <DirectoryRef Id="INSTALLDIR">')
print("\n".join(body))
print("    </DirectoryRef>")
print('    <ComponentGroup Id="ProgramFiles">')
print("\n".join(f'      <ComponentRef Id="{c}"/>' for c in components))
print("    </ComponentGroup>")
print("  </Fragment>")
print("</Wix>")
