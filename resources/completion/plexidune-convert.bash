# bash completion for plexidune-convert: its options as its own --help lists them (so that
# the completion never falls behind the program), folders and presentations for names.

_plexidune_convert() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  local extensions='@(ppt|pps|pot|pptx|pptm|ppsx|ppsm|potx|potm|PPT|PPS|POT|PPTX|PPTM|PPSX|PPSM|POTX|POTM)'

  case $prev in
    -o | --output-dir)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --files-from | --password-file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    -j | --jobs | --timeout)
      return ;;
  esac

  if [[ $cur == --*=* ]]; then
    local option=${cur%%=*} value=${cur#*=}
    local values=
    case $option in
      --office) values="auto installed own" ;;
      --to) values="doc docx txt html odt md" ;;
      --on-exists) values="replace skip fail" ;;
      --output-dir | --files-from | --password-file)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$value")
        return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$value")
    return
  fi

  if [[ $cur == -* ]]; then
    local options
    options=$("${COMP_WORDS[0]}" --help 2>/dev/null |
      grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z-]*=?' | sed 's/^[ ,]*//' | sort -u)
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi

  compopt -o filenames 2>/dev/null
  local extglob
  extglob=$(shopt -p extglob)
  shopt -s extglob
  mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X "!*.$extensions" -- "$cur")
  eval "$extglob"
} &&
  complete -F _plexidune_convert plexidune-convert
