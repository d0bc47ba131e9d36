import type { ReactNode, SelectHTMLAttributes } from 'react';

interface Props extends SelectHTMLAttributes<HTMLSelectElement> {
  /** The text of the chosen option, shown on the control's face. */
  readonly texteChoisi: string;
  readonly children: ReactNode;
}

/**
 * A drop-down whose chosen option wraps on as many lines as it needs instead of being cut: a native list
 * cannot wrap, so its own text is painted transparent and a face laid over it shows the choice. The list
 * itself keeps the focus, the keyboard, the name and the value for assistive technologies.
 */
export function ListeLisible({ texteChoisi, children, className = 'dorven-input', ...liste }: Props) {
  return (
    <div className="dorven-select-lisible">
      <select {...liste} className={className}>
        {children}
      </select>
      <span className="dorven-select-face" aria-hidden="true">
        {texteChoisi}
      </span>
    </div>
  );
}
