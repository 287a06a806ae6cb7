#!/usr/bin/env bash
# The run command: installs what is missing, builds, sets up an install folder (registry value
# FilePath, Pelmarix/ConnectData.ini, Pelmarix/SysParameter/SysSet.DAT), starts the local database
# server kept in the install folder when no other server is configured, registers the server
# libraries and the finance program's stand-ins, creates the system database, the first account
# set, its finance side and the older finance program's side when they are missing and calls the
# middle tier once.
#   KOVAL_INSTALL      the install folder (default /var/lib/koval as root, else ~/.local/share/koval)
#   TOVRANE_REGISTRY   the registry file (default ~/.config/koval/registry.ini)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
if [ "$(id -u)" -eq 0 ]; then
  install=${KOVAL_INSTALL:-/var/lib/koval}
else
  install=${KOVAL_INSTALL:-$HOME/.local/share/koval}
fi

source "$root/scripts/build.sh"
koval_build "$root" "$build" "${koval_run_args[@]}"
bin=$build/bin
source "$root/scripts/pg.sh"

mkdir -p "$install"/{Pelmarix/SysParameter,Pelmarix/data,SysParameter,hardinformation}
chmod 755 "$install"

# ConnectData.ini: GBK text with CR LF, as the connection tool writes it.
connectdata="$install/Pelmarix/ConnectData.ini"
[ -f "$connectdata" ] || printf '[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=dbmssocn\r\n' > "$connectdata"
# The data-version upgrade file comes with the delivered system database.
[ -f "$install/Pelmarix/KovalDataUpdate.ini" ] ||
  cp "$root/delivered/gatehouse/KovalDataUpdate.ini" "$install/Pelmarix/KovalDataUpdate.ini"

# The embedded database server: created on the first run, reused after. A SysSet.DAT that names
# another server is left alone.
sysset="$install/Pelmarix/SysParameter/SysSet.DAT"
datadir="$install/database"
if [ ! -f "$sysset" ] && [ ! -d "$datadir" ]; then
  port=$(pg_free_port)
  password=$(pg_random_password)
  pg_init "$datadir" koval "$password" "$port"
  umask 077
  printf '#Server\t\tSQLSERVER\r\n#Service\t127.0.0.1,%s\r\n#User\t\tkoval\r\n#Password\t%s\r\n' \
    "$port" "$password" > "$sysset"
  chmod 600 "$sysset"
  umask 022
fi
if [ -d "$datadir" ] && ! pg_as_owner "$(pg_bindir)/pg_ctl" -D "$datadir" status >/dev/null 2>&1; then
  pg_start "$datadir"
  echo "database server started (port $(pg_port_of "$datadir"), data in $datadir)"
fi

"$bin/regsvr" --set 'HKEY_LOCAL_MACHINE\SOFTWARE\Tovrane' FilePath "$install"
# The installed programs' data version: the newest version the delivered upgrade file names.
version=$(sed -n 's/^ver *= *\([0-9]*\).*/\1/p' "$root/delivered/gatehouse/KovalDataUpdate.ini" | head -1)
"$bin/regsvr" --set 'HKEY_LOCAL_MACHINE\SOFTWARE\Tovrane' Ver "${version:-3}"
for library in Billcore Gatehouse Rightsdesk Quotawatch Staffrights Vaultkeep Booksetup Sitecard; do
  "$bin/regsvr" "$bin/lib$library.so" >/dev/null
done
# The finance program's stand-ins: its chart of accounts, login, operators, voucher types, cashier
# service and voucher client, which 转凭证设置 and 转出纳 log in to.
for library in Acctchart Fiscalgate Permhall Ledgerpost Tillhouse VoucherClient; do
  "$bin/regsvr" "$bin/lib$library.so" >/dev/null
done
# The printing engine ("Pressroom.Show"), built with the client.
[ ! -f "$bin/libPressroom.so" ] || "$bin/regsvr" "$bin/libPressroom.so" >/dev/null
# The cell-report window ("Gridbook.ShowCellDll"), built with the client.
[ ! -f "$bin/libGridbook.so" ] || "$bin/regsvr" "$bin/libGridbook.so" >/dev/null
"$bin/makesysdb"
"$bin/makeaccountset"
# The finance program's side of account set 1 for this year: its directory entry and its finance
# database, with the operator 会计 (no password).
"$bin/makefinancedb"
# The older finance program that cost to voucher writes into: its folder (oldfinance here), named
# by its file sqserver.txt in this install folder, so that each install made from this build has
# its own, with account set 1 and its ledger of this year.
env -u KOVAL_SYSTEM_DIR "$bin/makeoldfin"
# The template every new account set is made from, in Pelmarix/data.
"$bin/maketemplatebackup"
# The stocktaking terminal's empty dBase file, copied for every export.
[ -f "$install/Pelmarix/data/data.dbf" ] || "$bin/makeht32template" "$install/Pelmarix/data/data.dbf"
# The waiting program every long server call shows.
install -m 755 "$bin/kovalwait" "$install/Pelmarix/等待"
# The home screen's banner pictures.
install -m 644 "$bin/Ferrowresource.rcc" "$install/Pelmarix/Ferrowresource.rcc"

echo "install folder: $install"
echo "middle tier: Gatehouse.Enter NewAccountIsUse (the account sets in use) answers:"
"$bin/mtcall" Gatehouse.Enter NewAccountIsUse

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "no display: the client was not started (run it with $bin/Tradedesk on a desktop)"
  exit 0
fi
exec "$bin/Tradedesk"
